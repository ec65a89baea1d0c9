// The login screen's replies under the fuzzer: each piece of the input answers a login that the screen sends as a
// player would send it, or whatever the screen sent since (a second login, a registration's follow-up). The login and
// the registration share one reader, so this reaches both.

#include "engine/stage/engine.h"
#include "frame/ui/frame.h"
#include "frame/ui/text_field.h"
#include "online/requests.h"
#include "online/ui/login_scene.h"
#include "tests/fakes/fake_system.h"
#include "tests/fakes/fake_window.h"
#include "tests/fuzz/fuzz_input.h"

namespace drunvald {
namespace {

constexpr int kFramesAfterReply = 20;

struct FuzzMenus final : LoginMenus {
    void openSettings(Group&) override {}
    bool offersSettings() const override { return true; }
    void openLanguages(Group&) override {}
    std::string storePage() const override { return "https://store.example/drunvald"; }
};

class LoginWorld {
public:
    LoginWorld() {
        fake.resources.beneath = &assets_;
        state.databox.set("termsOfUse", true);
        state.databox.set("registered", true);
        engine.scenes.define<LoginScene>("login_screen", frame, requests, menus_);
        engine.scenes.define("menu", [](Group& parent) -> Scene& { return parent.add<Scene>(); });
        engine.scenes.gotoScene("login_screen");
        engine.tick();
    }
    ~LoginWorld() { engine.shutDown(); }

    void answer(std::string_view reply) {
        if (auto* login = dynamic_cast<LoginScene*>(engine.scenes.current()); login && fake.http.openCount() == 0) {
            login->userNameField().setText("Astrid");
            login->passwordField().setText("secret1");
            login->onRegisterLogin(false);
        }
        if (fake.http.openCount() == 0) return;
        fake.http.answer(std::string(reply));
        for (int frame = 0; frame < kFramesAfterReply; ++frame) {
            fake.wallClock.now += 1.0 / 60;
            engine.tick();
        }
    }

private:
    DiskFolder assets_{DRUNVALD_ASSETS};

public:
    FakeSystem fake;
    FakeWindow window;
    Engine engine{fake.system, window, {1280, 720}};
    GameState state{fake.system};
    Frame frame{engine, state};
    Requests requests{state, engine.timers, [this] { return dynamic_cast<RequestScreen*>(engine.scenes.current()); }};

private:
    FuzzMenus menus_;
};

}  // namespace
}  // namespace drunvald

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    drunvald::LoginWorld world;
    for (std::string_view reply : drunvald::fuzzPieces(drunvald::fuzzText(data, size))) world.answer(reply);
    return 0;
}
