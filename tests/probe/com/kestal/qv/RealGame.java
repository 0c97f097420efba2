package com.kestal.qv;

import com.sun.net.httpserver.HttpExchange;
import com.sun.net.httpserver.HttpServer;
import java.io.BufferedReader;
import java.io.IOException;
import java.io.InputStreamReader;
import java.io.OutputStream;
import java.net.InetSocketAddress;
import java.net.URI;
import java.net.URLEncoder;
import java.net.http.HttpClient;
import java.net.http.HttpRequest;
import java.net.http.HttpResponse;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.TimeUnit;
import java.util.function.BooleanSupplier;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

/**
 * The real game in the activity's hands, against the sample game server. The game's requests pass through a relay
 * that keeps each request and its answer, so that the run can wait for an answer rather than for a time, and check
 * what the game made of the values that it was handed.
 */
final class RealGame {
    // A user id beyond the basic plane, a resource root and a typed name with accents, all as UTF-8 bytes.
    private static final String USER = "玩家é\uD83D\uDE00";
    private static final String ROOT_NAME = "资源é";
    private static final String NAME = "侠客é";
    private static final String CLOSED_NOTICE = "Back at noon, 正午";
    private static final String CLIENT_CODE = "947";

    // The surface is larger than the logical screen of 1024 x 576, so that every touch goes through the scaling.
    private static final int WIDTH = 1280;
    private static final int HEIGHT = 720;
    private static final float SCALE = WIDTH / 1024f;

    // Logical places, from the bottom left, of what the runs tap.
    private static final float[] FIFTH_PORTRAIT = {787 + 55, 300};
    private static final float[] NAME_BAND = {400, 60};
    private static final float[] CONFIRM = {835, 77};
    private static final float[] CLOSE_BUTTON = {514 + 60, 160 + 24};
    private static final float[] GOLD_BUTTON = {330 + 28, 495 + 14};
    // The buy button of the sixth gold package (the second of the right column), and the board's close button.
    private static final int SIXTH_PACKAGE = 5;
    private static final float[] SIXTH_BUY = {310 + 400 + 40, 420 - 106 + 24};
    private static final float[] BOARD_EXIT = {850 + 40, 4 + 20};

    // What a name field could hold before the run types its own: a random name of a few characters.
    private static final int CLEARING_DELETES = 16;
    // An answer that the relay has passed on is on the game's main thread well within this.
    private static final double DELIVERY_SECONDS = 1.5;
    private static final double ANSWER_SECONDS = 20;

    private record Call(String request, String answer) {}

    /** Passes every request on to the server and keeps it with its answer. */
    private static final class Relay {
        private final HttpServer http;
        private final HttpClient client = HttpClient.newHttpClient();
        private final String target;
        private final List<Call> calls = new ArrayList<>();

        Relay(String target) throws IOException {
            this.target = target;
            http = HttpServer.create(new InetSocketAddress("127.0.0.1", 0), 0);
            http.createContext("/", this::pass);
            http.start();
        }

        String address() {
            return "http://127.0.0.1:" + http.getAddress().getPort();
        }

        void stop() {
            http.stop(0);
        }

        /** The first call of the method ("LoginService.login") that has been answered, or null. */
        synchronized Call answered(String method) {
            for (Call call : calls)
                if (call.request().startsWith("type=" + method + "&")) return call;
            return null;
        }

        synchronized int count(String method) {
            int count = 0;
            for (Call call : calls)
                if (call.request().startsWith("type=" + method + "&")) count++;
            return count;
        }

        private void pass(HttpExchange exchange) throws IOException {
            byte[] body = exchange.getRequestBody().readAllBytes();
            String type = exchange.getRequestHeaders().getFirst("Content-Type");
            HttpRequest.Builder forward = HttpRequest.newBuilder(URI.create(target + exchange.getRequestURI()))
                    .POST(HttpRequest.BodyPublishers.ofByteArray(body));
            if (type != null) forward.header("Content-Type", type);
            byte[] answer;
            int status;
            try {
                HttpResponse<byte[]> response = client.send(forward.build(), HttpResponse.BodyHandlers.ofByteArray());
                answer = response.body();
                status = response.statusCode();
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
                answer = new byte[0];
                status = 502;
            }
            synchronized (this) {
                calls.add(new Call(new String(body, StandardCharsets.UTF_8),
                        new String(answer, StandardCharsets.UTF_8)));
            }
            exchange.sendResponseHeaders(status, answer.length == 0 ? -1 : answer.length);
            try (OutputStream out = exchange.getResponseBody()) {
                out.write(answer);
            }
        }
    }

    static void play(String serverProgram, String resources, String journey) throws Exception {
        boolean closed = journey.equals("closed");
        // The chat always takes the same port of the server's host, so the server gets a loopback address of its own.
        long pid = ProcessHandle.current().pid();
        String host = "127.61." + (pid / 250 % 250 + 1) + "." + (pid % 250 + 1);
        List<String> command = new ArrayList<>(List.of(serverProgram, "--resources", resources, "--host", host,
                "--port", "0", "--seed", "7"));
        if (closed) command.addAll(List.of("--closed", CLOSED_NOTICE));
        Process server = new ProcessBuilder(command).redirectError(ProcessBuilder.Redirect.INHERIT).start();
        Path folder = Files.createTempDirectory("rpg-java-game");
        Path root = Files.createSymbolicLink(folder.resolve(ROOT_NAME), Path.of(resources));
        Relay relay = null;
        try {
            String url = new BufferedReader(new InputStreamReader(server.getInputStream(), StandardCharsets.UTF_8))
                    .readLine();
            GameActivity.check(url != null && url.startsWith("http://"), "the server says where it serves: " + url);
            if (url == null) return;
            relay = new Relay(url);

            GameActivity game = new GameActivity();
            GameActivity.current = game;
            game.passUIN(USER);
            game.passPath(root.toString(), relay.address(), host);
            GameActivity.check(game.nativeInit(WIDTH, HEIGHT), "the game launches from a root with accents");

            final Relay calls = relay;
            GameActivity.check(
                    renderUntil(game, () -> calls.answered("LoginService.checkUser") != null, ANSWER_SECONDS),
                    "the login check is answered");
            Call check = relay.answered("LoginService.checkUser");
            if (check == null) return;
            GameActivity.check(check.request().equals("type=LoginService.checkUser&value=" + encode(USER) + ","
                    + CLIENT_CODE), "the check carries the user id byte for byte: " + check.request());
            renderFor(game, DELIVERY_SECONDS);
            if (closed) {
                quitFromTheNotice(game, relay, check);
            } else {
                createARole(game, relay, check);
            }
        } finally {
            if (relay != null) relay.stop();
            server.destroy();
            if (!server.waitFor(10, TimeUnit.SECONDS)) server.destroyForcibly().waitFor();
            Files.delete(root);
            Files.delete(folder);
        }
    }

    /** A new player: picks the fifth character, types a name of their own, and logs in with it. */
    private static void createARole(GameActivity game, Relay relay, Call check) throws Exception {
        String uid = member(check.answer(), "uid");
        String session = member(check.answer(), "sessionid");
        GameActivity.check(check.answer().contains("\"has\":0"), "a new user has no role: " + check.answer());

        tap(game, FIFTH_PORTRAIT);
        renderFor(game, 0.3);
        tap(game, NAME_BAND);  // opens the keyboard for the name
        for (int i = 0; i < CLEARING_DELETES; i++) game.nativeDeleteBackward();
        game.nativeText(NAME.substring(0, 1));
        game.nativeText(NAME.substring(1));
        game.passMove();
        tap(game, CONFIRM);

        GameActivity.check(renderUntil(game, () -> relay.answered("LoginService.login") != null, ANSWER_SECONDS),
                "the new role logs in");
        Call create = relay.answered("LoginService.createUser");
        Call login = relay.answered("LoginService.login");
        if (create == null || login == null) return;
        GameActivity.check(create.request().equals("type=LoginService.createUser&value=" + uid + ",40005,"
                + encode(NAME) + "&sid=" + session), "the role is the fifth character with the typed name: "
                + create.request());
        GameActivity.check(login.request().equals("type=LoginService.login&value=" + uid + "&sid=" + session),
                "the login carries the player and the session: " + login.request());
        GameActivity.check(login.answer().contains("\"name\":\"" + NAME + "\""), "the server knows the role by its "
                + "name: " + login.answer());
        renderFor(game, DELIVERY_SECONDS);
        buyGold(game, relay);

        // Away and back, then a new surface: the game goes on, with a keep-alive asleep beside it.
        game.nativePause();
        GameActivity.check(game.nativeRender(), "a paused game is still running");
        game.nativeResume();
        GameActivity.check(game.nativeInit(WIDTH, HEIGHT), "a new surface keeps the game");
        game.nativeResize(1024, 576);
        for (int i = 0; i < 5; i++) GameActivity.check(game.nativeRender(), "frames run on the new surface");
        GameActivity.check(!game.closed, "nothing closed the game");
        GameActivity.check(relay.count("LoginService.checkUser") == 1, "no second opening asked again");
    }

    /** In the town: the gold button opens the packages, a buy button hands its package to the activity, and the
     * board's close asks the server for the gold that was paid for. */
    private static void buyGold(GameActivity game, Relay relay) throws Exception {
        tap(game, GOLD_BUTTON);
        renderFor(game, 0.3);
        tap(game, SIXTH_BUY);
        GameActivity.check(game.packageBought == SIXTH_PACKAGE,
                "the sixth package's buy button calls buyGold(" + SIXTH_PACKAGE + "), not " + game.packageBought);
        tap(game, BOARD_EXIT);
        GameActivity.check(renderUntil(game, () -> relay.answered("GoldService.getGoldNumber") != null, ANSWER_SECONDS),
                "closing the board after a buy asks for the gold");
        renderFor(game, DELIVERY_SECONDS);
    }

    /** The server is closed: its notice shows, and its button is the way out. */
    private static void quitFromTheNotice(GameActivity game, Relay relay, Call check) throws Exception {
        GameActivity.check(check.answer().contains("\"flagopen\"") && check.answer().contains(CLOSED_NOTICE),
                "the server answers with its notice: " + check.answer());
        game.nativeBackKey();
        GameActivity.check(game.nativeRender() && !game.closed, "the back key does not close the opening");
        game.passMove();
        game.nativePause();
        game.nativeRender();
        game.nativeResume();
        GameActivity.check(game.nativeInit(WIDTH, HEIGHT), "a new surface keeps the notice");
        renderFor(game, 0.2);

        tap(game, CLOSE_BUTTON);
        GameActivity.check(renderUntil(game, () -> game.closed, 5), "the notice's button closes the game");
        GameActivity.check(!game.nativeRender(), "the loop ends after closing");
        GameActivity.check(relay.count("LoginService.checkUser") == 1, "no second opening asked again");
    }

    /** Frames until `done` holds, for at most `seconds`; false when the time ran out or the game ended first. */
    private static boolean renderUntil(GameActivity game, BooleanSupplier done, double seconds)
            throws InterruptedException {
        long deadline = System.nanoTime() + (long) (seconds * 1e9);
        while (System.nanoTime() < deadline) {
            boolean running = game.nativeRender();
            if (done.getAsBoolean()) return true;
            if (!running) return false;
            Thread.sleep(5);
        }
        return false;
    }

    private static void renderFor(GameActivity game, double seconds) throws InterruptedException {
        renderUntil(game, () -> false, seconds);
    }

    /** A finger down and up at a logical place, in the surface's pixels from its top left. */
    private static void tap(GameActivity game, float[] place) {
        float x = place[0] * SCALE;
        float y = (576 - place[1]) * SCALE;
        game.nativeTouch(0, 0, x, y);
        game.nativeTouch(2, 0, x, y);
        game.nativeRender();
    }

    /** A value as a form body carries it. */
    private static String encode(String value) {
        return URLEncoder.encode(value, StandardCharsets.UTF_8);
    }

    /** A text member of a flat answer. */
    private static String member(String answer, String name) {
        Matcher found = Pattern.compile("\"" + name + "\":\"([^\"]*)\"").matcher(answer);
        return found.find() ? found.group(1) : "";
    }

    private RealGame() {}
}
