/*
 * Takes each response along one path: the arrival hook, the session's parse, a lookup of the
 * answer's type, then the handler. An unusable or unreadable answer ends in `requestFailed`, while
 * a type with no handler ends quietly. Once an answer is usable, its request is settled exactly
 * once, as true only when the handler has run and the reader is still ok.
 */
#include "core/Screen.h"

#include "core/JsonReader.h"
#include "engine/base/Log.h"

namespace rpg {

namespace {

FailedRequest::Reason reasonOf(Answer::Outcome outcome) {
    switch (outcome) {
        case Answer::Outcome::Refused: return FailedRequest::Reason::Refused;
        case Answer::Outcome::Failed: return FailedRequest::Reason::Failed;
        case Answer::Outcome::Usable:
        case Answer::Outcome::Dropped: break;
    }
    return FailedRequest::Reason::Dropped;
}

}  // namespace

void Screen::callback(const engine::HttpResponse& response) {
    responseArrived(response);
    auto& session = dataManager();
    Answer answer = session.parserCallback(response);
    if (!answer.usable()) {
        requestFailed({reasonOf(answer.outcome), std::move(answer.request), std::move(answer.textId)});
        return;
    }

    // The order inside matters: the log line and `settleFight` read `answer.request`, which the
    // last call moves away.
    const auto dropped = [&](const JsonReader& reader) {
        engine::logMessage("answer dropped: ", Request::methodOf(answer.request), ": ", reader.error());
        session.settleFight(answer.request, false);
        requestFailed({FailedRequest::Reason::Dropped, std::move(answer.request), {}});
    };

    JsonReader reader = JsonReader::parse(answer.body);
    const std::string type = reader.requiredText("type");
    if (!reader.ok()) return dropped(reader);

    // An unregistered type is no failure for the screen, but the fight is still settled as false.
    const auto handler = handlers_.find(type);
    if (handler == handlers_.end()) {
        session.settleFight(answer.request, false);
        return;
    }
    // The handler may close this screen; what it needs of it lives on in the handler's copy.
    const Handler handle = handler->second;
    handle(reader);
    if (!reader.ok()) return dropped(reader);
    session.settleFight(answer.request, true);
}

void Screen::on(std::string type, Handler handler) {
    // Registering a type again replaces its earlier handler.
    handlers_.insert_or_assign(std::move(type), std::move(handler));
}

void Screen::requestFailed(const FailedRequest&) {}

void Screen::responseArrived(const engine::HttpResponse&) {}

}  // namespace rpg
