// librpg.so's entries for the Java host: the activity hands over its values, its surface, its frames, fingers,
// keys and text, and its pauses; the game calls back to close itself or to start a payment.

#include <chrono>
#include <memory>
#include <string>

#include <EGL/egl.h>
#include <jni.h>

#include "engine/base/Immortal.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/render/OffscreenContext.h"
#include "hosts/common/GameRunner.h"

namespace {

constexpr const char* kActivityClass = "com/kestal/qv/GameActivity";
// A frame that comes after a longer gap (the app was away) counts as this long.
constexpr float kLongestFrame = 0.25F;

JavaVM* javaVm = nullptr;

JNIEnv* currentEnv() {
    if (javaVm == nullptr) return nullptr;
    void* env = nullptr;
    if (javaVm->GetEnv(&env, JNI_VERSION_1_4) == JNI_OK) return static_cast<JNIEnv*>(env);
    JNIEnv* attached = nullptr;
    if (javaVm->AttachCurrentThread(reinterpret_cast<void**>(&attached), nullptr) != JNI_OK) return nullptr;
    return attached;
}

// Clears a pending Java exception, logging what was being done.
bool failed(JNIEnv* env, std::string_view doing) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    engine::logMessage("java: ", doing, " failed");
    return true;
}

// A Java string's bytes as `getBytes("utf-8")` gives them, byte for byte.
std::string utf8(JNIEnv* env, jstring text) {
    if (text == nullptr) return {};
    std::string out;
    jclass stringClass = env->GetObjectClass(text);
    const jmethodID getBytes = env->GetMethodID(stringClass, "getBytes", "(Ljava/lang/String;)[B");
    jstring charset = env->NewStringUTF("utf-8");
    if (getBytes != nullptr && charset != nullptr) {
        auto* bytes = static_cast<jbyteArray>(env->CallObjectMethod(text, getBytes, charset));
        if (!failed(env, "String.getBytes") && bytes != nullptr) {
            const jsize length = env->GetArrayLength(bytes);
            out.resize(static_cast<std::size_t>(length));
            env->GetByteArrayRegion(bytes, 0, length, reinterpret_cast<jbyte*>(out.data()));
            env->DeleteLocalRef(bytes);
        }
    }
    failed(env, "String.getBytes");
    if (charset != nullptr) env->DeleteLocalRef(charset);
    env->DeleteLocalRef(stringClass);
    return out;
}

// The game's calls to the activity: its static getActivity(), then a method of the object it gives.
class JavaHost final : public engine::Host {
public:
    void closeGame() override { callActivity("closeGame", "()V", nullptr); }

    void buyGold(int package) override {
        const jvalue argument{.i = package};
        callActivity("buyGold", "(I)V", &argument);
    }

private:
    static void callActivity(const char* method, const char* signature, const jvalue* argument) {
        JNIEnv* env = currentEnv();
        if (env == nullptr) {
            engine::logMessage("java: no virtual machine to call ", method, " on");
            return;
        }
        jclass activityClass = env->FindClass(kActivityClass);
        if (failed(env, "finding the activity class") || activityClass == nullptr) return;
        jobject activity = nullptr;
        const jmethodID getActivity = env->GetStaticMethodID(activityClass, "getActivity", "()Ljava/lang/Object;");
        if (!failed(env, "finding getActivity") && getActivity != nullptr) {
            activity = env->CallStaticObjectMethod(activityClass, getActivity);
            if (failed(env, "getActivity")) activity = nullptr;
        }
        const jmethodID call = env->GetMethodID(activityClass, method, signature);
        if (!failed(env, concat("finding ", method)) && call != nullptr && activity != nullptr) {
            if (argument != nullptr) {
                env->CallVoidMethodA(activity, call, argument);
            } else {
                env->CallVoidMethod(activity, call);
            }
            failed(env, method);
        }
        if (activity != nullptr) env->DeleteLocalRef(activity);
        env->DeleteLocalRef(activityClass);
    }

    static std::string concat(std::string_view a, std::string_view b) { return std::string(a) + std::string(b); }
};

// What lives between the calls of the host. The virtual machine may unload the library without notice, so it is
// never destroyed.
struct Bridge {
    JavaHost host;
    std::unique_ptr<host::GameRunner> runner;
    // A context of our own, when the host calls without one current (a plain virtual machine has no surface).
    std::unique_ptr<engine::OffscreenContext> ownContext;
    std::chrono::steady_clock::time_point lastFrame;
    bool frameSeen = false;

    host::GameRunner& game() {
        if (!runner) runner = std::make_unique<host::GameRunner>(engine::createApplication());
        return *runner;
    }
};

Bridge& bridge() {
    static engine::Immortal<Bridge> instance;
    return *instance;
}

}  // namespace

extern "C" {

JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    javaVm = vm;
    return JNI_VERSION_1_4;
}

JNIEXPORT void JNICALL Java_com_kestal_qv_GameActivity_passUIN(JNIEnv* env, jobject /*self*/, jstring uin) {
    bridge().game().handOverUser(utf8(env, uin));
}

JNIEXPORT void JNICALL Java_com_kestal_qv_GameActivity_passPath(JNIEnv* env, jobject /*self*/, jstring root,
                                                                jstring server, jstring chat) {
    bridge().game().handOverPaths(utf8(env, root), utf8(env, server), utf8(env, chat));
}

JNIEXPORT void JNICALL Java_com_kestal_qv_GameActivity_passMove(JNIEnv* /*env*/, jobject /*self*/) {
    bridge().game().application().onShake();
}

/// The surface was created, `width` x `height` pixels: the first time the game launches; later the surface was
/// made again and what lived in the old one reloads. Returns whether the game runs.
JNIEXPORT jboolean JNICALL Java_com_kestal_qv_GameActivity_nativeInit(JNIEnv* /*env*/, jobject /*self*/, jint width,
                                                                      jint height) {
    Bridge& state = bridge();
    host::GameRunner& game = state.game();
    const bool ownsContext = state.ownContext != nullptr;
    if (eglGetCurrentContext() == EGL_NO_CONTEXT || ownsContext) {
        // Without a host context every surface is our own: a new one loses everything, as a lost context does.
        state.ownContext.reset();
        state.ownContext = engine::OffscreenContext::create(width, height);
        if (!state.ownContext) return JNI_FALSE;
    }
    if (game.hasLaunched()) {
        game.surfaceRecreated(width, height);
        return JNI_TRUE;
    }
    engine::setHost(&state.host);
    return game.launch(width, height) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_kestal_qv_GameActivity_nativeResize(JNIEnv* /*env*/, jobject /*self*/, jint width,
                                                                    jint height) {
    bridge().game().resize(width, height);
}

/// One frame: answers, game time since the last frame, drawing. Returns false once the game has ended.
JNIEXPORT jboolean JNICALL Java_com_kestal_qv_GameActivity_nativeRender(JNIEnv* /*env*/, jobject /*self*/) {
    Bridge& state = bridge();
    host::GameRunner& game = state.game();
    if (!game.hasLaunched()) return JNI_FALSE;
    const auto now = std::chrono::steady_clock::now();
    float seconds = state.frameSeen ? std::chrono::duration<float>(now - state.lastFrame).count() : 0;
    if (seconds > kLongestFrame) seconds = kLongestFrame;
    state.lastFrame = now;
    state.frameSeen = true;
    game.step(seconds);
    game.draw();
    return game.hasEnded() ? JNI_FALSE : JNI_TRUE;
}

/// `phase`: 0 down, 1 move, 2 up, 3 cancelled; the position in surface pixels from the top left.
JNIEXPORT void JNICALL Java_com_kestal_qv_GameActivity_nativeTouch(JNIEnv* /*env*/, jobject /*self*/, jint phase,
                                                                   jint id, jfloat x, jfloat y) {
    if (phase < 0 || phase > 3) return;
    const engine::WindowTouch finger{id, x, y};
    engine::handleTouches(static_cast<engine::TouchPhase>(phase), std::span(&finger, 1));
}

JNIEXPORT void JNICALL Java_com_kestal_qv_GameActivity_nativeBackKey(JNIEnv* /*env*/, jobject /*self*/) {
    engine::handleBackKey();
}

JNIEXPORT void JNICALL Java_com_kestal_qv_GameActivity_nativeText(JNIEnv* env, jobject /*self*/, jstring text) {
    engine::handleTextInput(utf8(env, text));
}

JNIEXPORT void JNICALL Java_com_kestal_qv_GameActivity_nativeDeleteBackward(JNIEnv* /*env*/, jobject /*self*/) {
    engine::handleDeleteBackward();
}

JNIEXPORT void JNICALL Java_com_kestal_qv_GameActivity_nativePause(JNIEnv* /*env*/, jobject /*self*/) {
    bridge().game().enterBackground();
}

JNIEXPORT void JNICALL Java_com_kestal_qv_GameActivity_nativeResume(JNIEnv* /*env*/, jobject /*self*/) {
    Bridge& state = bridge();
    state.frameSeen = false;  // the time away is not game time
    state.game().enterForeground();
}

}  // extern "C"
