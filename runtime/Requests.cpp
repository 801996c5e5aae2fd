#include "runtime/Requests.h"

#include "app/LaunchConfig.h"
#include "app/win32/SimulatorWindow.h"
#include "engine/base/File.h"
#include "engine/base/Text.h"
#include "engine/core/Director.h"
#include "runtime/EntryScript.h"
#include "runtime/FileStore.h"
#include "runtime/HostAddress.h"
#include "runtime/ModuleReload.h"
#include "runtime/ResourceRoot.h"

#include <map>

using rapidjson::Value;

namespace {

constexpr int codeDone = 0;
constexpr int codeSaveFailed = 1;

// What a body says of a name.
constexpr int reloadFailed = 1;
constexpr int noSuchFile = 1;
constexpr int notDeleted = 2;

/// A reply in the making; members appear in the order in which they are added.
class Reply {
public:
    Reply() { _document.SetObject(); }

    void add(std::string_view name, Value value) { addTo(_document, name, std::move(value)); }
    void setCode(int code) { add("code", Value(code)); }

    void beginBody() { add("body", Value(rapidjson::kObjectType)); }
    void addToBody(std::string_view name, int number) { addTo(_document["body"], name, Value(number)); }
    void addToBody(std::string_view name, std::string_view value)
    {
        addTo(_document["body"], name, text(value));
    }

    Value text(std::string_view value) { return jsonString(value, _document); }

    std::string frame() const
    {
        const std::string json = toCompactJson(_document);
        return '\x01' + std::to_string(json.size()) + ':' + json;
    }

private:
    void addTo(Value& object, std::string_view name, Value value)
    {
        object.AddMember(text(name), value, _document.GetAllocator());
    }

    rapidjson::Document _document;
};

/// The elements that are strings.
std::vector<std::string> namesIn(const Value& array)
{
    std::vector<std::string> names;
    for (const Value& element : array.GetArray()) {
        if (std::optional<std::string> name = stringOf(element))
            names.push_back(std::move(*name));
    }
    return names;
}

/// For use between single quotes.
std::string escapeForLua(std::string_view text)
{
    std::string escaped;
    for (const char byte : text) {
        if (byte == '\'' || byte == '\\' || byte == '\n' || byte == '\r')
            escaped += '\\';
        escaped += byte == '\n' ? 'n' : byte == '\r' ? 'r' : byte;
    }
    return escaped;
}

void startLogic(const Value& request, Reply& reply)
{
    // "debugcfg" is Lua source by design.
    const std::optional<std::string> config = stringOf(memberOf(request, "debugcfg"));
    runEntryScript(config ? "require('debugger')(" + *config + ",'" + escapeForLua(resourceRoot) + "')" : "");
    reply.setCode(codeDone);
}

void reload(const Value& request, Reply& reply)
{
    if (const Value& modules = memberOf(request, "modulefiles"); modules.IsArray()) {
        reply.beginBody();
        for (const std::string& name : namesIn(modules)) {
            if (!reloadModule(name))
                reply.addToBody(name, reloadFailed);
        }
        if (modules.Empty())
            reloadModule("");
    }
    reply.setCode(codeDone);
}

void answerWith(Reply& reply, const char* name, const std::string& value)
{
    reply.beginBody();
    reply.addToBody(name, value);
    reply.setCode(codeDone);
}

void getFileInfo(const Value&, Reply& reply)
{
    reply.beginBody();
    const std::lock_guard lock(fileInfoMutex);
    for (auto member = fileInfo.MemberBegin(); member != fileInfo.MemberEnd(); ++member) {
        if (const std::optional<std::string> time = stringOf(member->value))
            reply.addToBody(*stringOf(member->name), *time);
    }
    reply.setCode(codeDone);
}

void removeFiles(const Value& request, Reply& reply)
{
    if (const Value& files = memberOf(request, "files"); files.IsArray()) {
        reply.beginBody();
        for (const std::string& name : namesIn(files)) {
            const std::string path = resourceRoot + name;
            const std::lock_guard lock(engine::gameFilesMutex);
            if (!staysInsideResourceRoot(name) || !engine::isRegularFile(path))
                reply.addToBody(name, noSuchFile);
            else if (_wremove(engine::toWide(path).c_str()) != 0)
                reply.addToBody(name, notDeleted);
            else
                removeFileInfo(name);
        }
        saveFileInfo();
    }
    reply.setCode(codeDone);
}

using Handler = void (*)(const Value& request, Reply& reply);

const std::map<std::string, Handler> handlers = {
    {"start-logic", startLogic},
    {"reload", reload},
    {"getversion", [](const Value&, Reply& reply) { answerWith(reply, "version", runtimeVersionText()); }},
    {"getfileinfo", getFileInfo},
    {"getEntryfile",
     [](const Value&, Reply& reply) {
         answerWith(reply, "entryfile", LaunchConfig::getInstance()->getEntryScript());
     }},
    {"getIP", [](const Value&, Reply& reply) { answerWith(reply, "IP", hostIpAddress()); }},
    {"updatefileinfo",
     [](const Value&, Reply& reply) { reply.setCode(saveFileInfo() ? codeDone : codeSaveFailed); }},
    {"remove", removeFiles},
    {"shutdownapp", [](const Value&, Reply&) { closeSimulatorWindow(); }},
};

} // namespace

void executeRequest(const std::string& argument, SOCKET socket)
{
    rapidjson::Document request = parseJson(argument);
    const std::optional<std::string> command = stringOf(memberOf(request, "cmd"));
    if (!command)
        return;

    Reply reply;
    reply.add("cmd", reply.text(*command));
    if (request.HasMember("seq")) // Moved, because a copy would recurse; its memory stays the request's.
        reply.add("seq", std::move(request["seq"]));
    if (const auto handler = handlers.find(*command); handler != handlers.end())
        handler->second(request, reply);
    engine::Director::getInstance()->getConsole()->send(socket, reply.frame());
}

const char* runtimeVersionText()
{
    return "1.1";
}
