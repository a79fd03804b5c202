#pragma once
// Small barn widgets: a board row (stock against capacity), an amount row of
// the store's stock display, and a timed gauge.
#include "core/field_type.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace vt {

class ItemKho : public Component {
public:
    FieldType fieldType = FieldType::Potato;
    Ref<TextMesh> amountLabel;
    Ref<MeshRenderer> fillSprite;

    void OnEnable() override;
    void UpdateLevel(int value);
    void UpdateAmount(int value);
    void Inspect(Inspector& out) const override;

private:
    void Redraw();
};

class ItemAmountManager : public Component {
public:
    Ref<UILabel> amountLabel;
    Ref<UISprite> mySprite;
    void UpdateAmount(int value);
    void Inspect(Inspector& out) const override;
};

class ItemStatus : public Component {
public:
    Ref<UISprite> fillSprite;
    Ref<UISprite> icon;
    Ref<TweenScale> tweenScale;
    void CountDown(float duration, int type);
    void ForceStop();
    void Inspect(Inspector& out) const override { out.Field("running", running_ != 0); }

private:
    Sequence CountDownSeq(float duration);
    SequenceId running_ = 0;
};

}  // namespace vt
