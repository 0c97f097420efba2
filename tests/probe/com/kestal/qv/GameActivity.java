package com.kestal.qv;

import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;

/** Plays the activity's part against the native library: hands it values, a surface, frames and keys. */
public class GameActivity {
    static GameActivity current;

    boolean closed;
    int packageBought = -1;

    public static Object getActivity() {
        return current;
    }

    public void closeGame() {
        closed = true;
    }

    public void buyGold(int pack) {
        packageBought = pack;
    }

    native void passUIN(String uin);
    native void passPath(String root, String server, String chat);
    native void passMove();
    native boolean nativeInit(int width, int height);
    native void nativeResize(int width, int height);
    native boolean nativeRender();
    native void nativeTouch(int phase, int id, float x, float y);
    native void nativeBackKey();
    native void nativeText(String text);
    native void nativeDeleteBackward();
    native void nativePause();
    native void nativeResume();

    private static int failures = 0;

    static void check(boolean condition, String what) {
        if (!condition) {
            System.err.println("FAILED: " + what);
            failures++;
        }
    }

    /**
     * With the library alone: the stand-in game, which reports what it was handed. With the library, the game
     * server, the resource folder and a journey ("newplayer" or "closed"): the real game against the server.
     */
    public static void main(String[] args) throws Exception {
        System.load(args[0]);
        if (args.length == 4) {
            RealGame.play(args[1], args[2], args[3]);
        } else {
            probe();
        }
        System.exit(failures == 0 ? 0 : 1);
    }

    private static void probe() throws Exception {
        Path folder = Files.createTempDirectory("rpg-java-host");
        current = new GameActivity();

        // A user id beyond the basic plane, and paths with accents, as UTF-8 bytes.
        String user = "玩家é\uD83D\uDE00";
        String server = "http://127.0.0.1:1/jeu";
        current.passUIN(user);
        current.passPath(folder.toString(), server, "127.0.0.1");

        check(current.nativeInit(640, 360), "first surface launches the game");
        for (int i = 0; i < 5; i++) check(current.nativeRender(), "frames run");
        current.nativeTouch(0, 0, 320, 180);
        current.nativeTouch(1, 0, 330, 185);
        current.nativeTouch(2, 0, 330, 185);
        current.nativeText("字");
        current.nativeText("ab");
        current.nativeDeleteBackward();
        current.passMove();
        current.nativePause();
        current.nativeRender();
        current.nativeResume();
        check(current.nativeInit(640, 360), "a new surface keeps the game");
        current.nativeResize(800, 450);
        for (int i = 0; i < 3; i++) current.nativeRender();
        current.nativeBackKey();
        check(!current.nativeRender(), "the loop ends after closing");

        check(current.closed, "closeGame was called");
        check(current.packageBought == 3, "buyGold(3) was called, not " + current.packageBought);
        String expected = "user=" + user + "\nroot=" + folder + "\nserver=" + server + "\nchat=127.0.0.1\n"
                + "launches=1\nbackgrounds=1\nforegrounds=1\nshakes=1\nsurfaces=1\ntouches=1\ntyped=字a\nframes=1\n";
        byte[] report = Files.readAllBytes(folder.resolve("probe.txt"));
        check(java.util.Arrays.equals(report, expected.getBytes(StandardCharsets.UTF_8)),
                "the game saw:\n" + new String(report, StandardCharsets.UTF_8) + "instead of:\n" + expected);
        Files.delete(folder.resolve("probe.txt"));
        Files.delete(folder);
    }
}
