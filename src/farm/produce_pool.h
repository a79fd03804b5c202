#pragma once
// The produce of harvest flights, used again rather than built and destroyed
// for every flight: a flight that ends parks its object here (inactive, out of
// every search), and the next flight of that crop takes it back. Kept on the
// farm group the flights fly in, and gone with it.
#include <array>
#include <string>
#include <vector>

#include "core/field_type.h"
#include "platform/engine.h"

namespace vt {

class Fruit;

class ProducePool : public Component {
public:
    // The pool of `group`, added to it on first use.
    static ProducePool& Of(SceneObject& group);
    // An active produce object of `crop` in the group, as `templateName`
    // builds it; null when the template is unknown.
    Fruit* Take(FieldType crop, const std::string& templateName);
    // Ends the flight of a produce object taken from here.
    void Give(Fruit& fruit);
    void Inspect(Inspector& out) const override;

private:
    // More than this many of one crop waiting are destroyed instead: a burst of
    // flights does not stay in memory.
    static constexpr std::size_t kMostParked = 128;
    std::array<std::vector<Ref<Fruit>>, kFieldTypeCount> parked_;
};

}  // namespace vt
