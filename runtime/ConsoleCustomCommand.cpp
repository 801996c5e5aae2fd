#include "runtime/ConsoleCustomCommand.h"

#include "engine/core/Director.h"
#include "runtime/Requests.h"

using engine::Console;
using engine::Director;

ConsoleCustomCommand::ConsoleCustomCommand()
{
    static const Console::Command runtimeCommands[] = {
        {"sendrequest", "send command to runtime.Args[json format]",
         std::bind_front(&ConsoleCustomCommand::handleSendRequest, this)},
    };
    Console* console = Director::getInstance()->getConsole();
    for (const Console::Command& command : runtimeCommands)
        console->addCommand(command);
    console->listenOnTCP(consolePort);

    _fileServer = std::make_unique<FileServer>();
    _fileServer->startListening(filePort);
}

ConsoleCustomCommand::~ConsoleCustomCommand()
{
    Director::getInstance()->getConsole()->stop();
    _fileServer->stopServing();
}

void ConsoleCustomCommand::handleSendRequest(SOCKET socket, const std::string& argument)
{
    Director* director = Director::getInstance();
    director->getScheduler()->postToMainThread(
        [argument, socket, hold = director->getConsole()->holdConnection(socket)] {
            executeRequest(argument, socket);
        });
}
