/*
 * Declares the link between a parsed request and the game. The caller gives Dispatch one JSON
 * object and gets an answer object back, or an exception to turn into a failure answer. An
 * instance holds nothing but a reference to the game, so one can be made for each request and
 * thrown away.
 */
#pragma once
// The operations of the headless protocol. Each validates its fields before it
// acts, so a failed request changes nothing.
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "scene/game_app.h"

namespace vt::headless {

// The message is written for the client: the driver copies it unchanged into "error".
struct ProtocolError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class ProtocolOps {
public:
    // The game is borrowed, not owned, and must outlive this object.
    explicit ProtocolOps(GameApp& game) : game_(game) {}
    nlohmann::json Dispatch(const nlohmann::json& request);

private:
    nlohmann::json Step(const nlohmann::json& r);
    nlohmann::json Touch(const nlohmann::json& r);
    nlohmann::json Click(const nlohmann::json& r);
    nlohmann::json State(const nlohmann::json& r);
    nlohmann::json Find(const nlohmann::json& r);
    nlohmann::json Ui(const nlohmann::json& r);
    nlohmann::json Project(const nlohmann::json& r);
    nlohmann::json StoreGet(const nlohmann::json& r);
    nlohmann::json StoreSet(const nlohmann::json& r);
    nlohmann::json StoreDeleteAll(const nlohmann::json& r);
    nlohmann::json Save(const nlohmann::json& r);
    nlohmann::json Reload(const nlohmann::json& r);
    nlohmann::json AppEvent(const nlohmann::json& r);
    nlohmann::json ClockOp(const nlohmann::json& r);
    nlohmann::json Ad(const nlohmann::json& r);
    nlohmann::json Analytics(const nlohmann::json& r);
    nlohmann::json Services(const nlohmann::json& r);

    // Step and Click both run frames through this, which keeps the clock and the frames moving
    // together.
    void Frames(int n);
    GameApp& game_;
};

}  // namespace vt::headless
