/*
 * Gives a manager component its audio sources and a table of clips looked up by name. Init asks
 * the subclass for its settings, then creates the sources and loads the clips; Start copies the
 * mute flags from the user data and subscribes to their changes. The base only records the flags,
 * so stopping or restarting sound is left to overrides.
 */
#pragma once
// Shared base of the music and sound-effect managers: a fixed pool of sources,
// every clip of one resource folder, and the mute settings of the game state.
#include <map>
#include <string>
#include <vector>

#include "core/singleton_component.h"
#include "core/user_data.h"
#include "platform/audio.h"

namespace vt {

template <typename T>
class AudioManager : public SingletonComponent<T> {
public:
    void Start() override {
        _isMute = UserData::IsMute();
        this->Listen(UserData::OnChangeMuteSetting, &AudioManager::SetIsMute);
        _isMuteBGM = UserData::IsMuteBGM();
        // A pointer to a virtual member calls the override, so a subclass's own SetIsMuteBGM runs
        // on a change. The initial value above is assigned directly and does not go through it.
        this->Listen(UserData::OnChangeMuteBGMSetting, &AudioManager::SetIsMuteBGM);
    }

    virtual void SetIsMute(bool isMute) { _isMute = isMute; }
    virtual void SetIsMuteBGM(bool isMuteBGM) { _isMuteBGM = isMuteBGM; }
    virtual void ChangePitch(float pitch) {
        if (pitch == _pitch) return;
        _pitch = pitch;
        for (AudioSource* s : _audioSourceList) s->SetPitch(pitch);
    }
    virtual bool IsBGM() const { return true; }

    const std::vector<AudioSource*>& Sources() const { return _audioSourceList; }
    bool HasClip(const std::string& name) const { return _audoClipDic.count(name) != 0; }

    void Inspect(Inspector& out) const override {
        out.Field("_isMute", _isMute);
        out.Field("_isMuteBGM", _isMuteBGM);
        out.Field("_audioSourceNum", _audioSourceNum);
        out.Field("_audioDirectoryPath", _audioDirectoryPath);
        out.Field("clipCount", static_cast<int>(_audoClipDic.size()));
        int playing = 0;
        for (AudioSource* s : _audioSourceList) playing += s->IsPlaying() ? 1 : 0;
        out.Field("playingSources", playing);
    }

protected:
    // The subclass fills in the four pool settings.
    virtual void ConfigurePool() = 0;

    void Init() override {
        // Has to come first: the source count, volume, loop flag and folder used below are still
        // at their defaults until the subclass sets them.
        ConfigurePool();
        SceneObject& self = this->Object();
        if (self.template GetComponent<AudioListener>() == nullptr) self.template AddComponent<AudioListener>();
        for (int i = 0; i < _audioSourceNum; ++i) {
            auto* source = self.template AddComponent<AudioSource>();
            source->SetPlayOnAwake(false);
            source->SetVolume(_volumeDefult);
            source->SetLoop(_isLoop);
            _audioSourceList.push_back(source);
        }
        // Clips are keyed by name, so of two with the same name the later one replaces the
        // earlier.
        for (const auto& clip : AudioClips::LoadAll(_audioDirectoryPath)) _audoClipDic[clip->Name()] = clip;
    }

    float _pitch = 1.0f;
    std::string _nextAudioName;
    bool _isMute = false;
    bool _isMuteBGM = false;
    std::vector<AudioSource*> _audioSourceList;
    int _audioSourceNum = 0;
    float _volumeDefult = 1.0f;
    bool _isLoop = false;
    std::map<std::string, AudioClipPtr> _audoClipDic;
    std::string _audioDirectoryPath;
};

}  // namespace vt
