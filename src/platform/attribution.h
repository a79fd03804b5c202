#pragma once
// The install-attribution service: one instance per API key, connected at start
// and again on every resume.
#include <string>

namespace vt {

class AttributionService {
public:
    virtual ~AttributionService() = default;
    virtual void Connect(const std::string& apiKey) = 0;
    virtual void SendEvent(const std::string& apiKey, const std::string& name) = 0;
};

AttributionService* Attribution();

}  // namespace vt
