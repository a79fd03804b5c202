#pragma once
// Small components that choose between a Japanese and an other version of a
// label or an object. The choice is made when the object wakes or starts, and
// made again whenever the player picks another language. With a key set, the
// texts come from the language tables: the Japanese table's, and the current
// language's for the other version.
#include <array>
#include <string>

#include "platform/engine.h"
#include "presentation/localization.h"

namespace vt {

// Subscribes its owner to language changes for as long as it lives.
class FollowsLanguage : public Component {
protected:
    void FollowLanguage();
    virtual void Apply() = 0;

private:
    void Changed(Language) { Apply(); }
    bool listening_ = false;
};

class LocalizeLabel : public FollowsLanguage {
public:
    std::string key;
    std::string JapanText, EnglishText;
    void Awake() override;

protected:
    // The two characters backslash and "n" become a line break, stored back.
    void Apply() override;
};

class FastLocalizeLabel : public FollowsLanguage {
public:
    std::string key;
    std::string Text_JP, Text_EN;
    float offsetY_JP = 0.0f, offsetY_EN = 0.0f;
    void Start() override;

protected:
    void Apply() override;

private:
    float movedBy_ = 0.0f;  // the offset applied so far, undone on a switch
    std::string ownFont_;
    bool started_ = false;
};

// In Japanese shows jpText and empties the text mesh on its own object; in
// another language leaves (or puts back) the object's own text.
class FastLocalizeTextMesh : public FollowsLanguage {
public:
    std::string key;
    Ref<SceneObject> jpText;
    void Start() override;

protected:
    void Apply() override;

private:
    std::string ownText_;
    bool switched_ = false;  // past the first choice
};

// Popup[0] is the Japanese version, Popup[1] the other one.
class LocalizeObject : public FollowsLanguage {
public:
    std::array<Ref<SceneObject>, 2> Popup;
    void Start() override;

protected:
    void Apply() override;
};

}  // namespace vt
