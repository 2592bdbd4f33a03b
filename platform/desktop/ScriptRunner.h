#pragma once
// Runs automation scripts: one command per line, '#' starts a comment.
//   wait SECONDS | frames N | tap X Y | down ID X Y | move ID X Y | up ID X Y
//   key back | background | foreground | dump FILE|- | screenshot FILE | quit
// A malformed line stops the script with its line number.
#include <functional>
#include <istream>
#include <string>

class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    virtual void advanceFrames(long frames) = 0;
    virtual void enterBackground() = 0;
    virtual void enterForeground() = 0;
    virtual bool screenshot(const std::string& pngPath, std::string& error) = 0;
};

class ScriptRunner {
public:
    explicit ScriptRunner(ScriptHost& host) : host_(host) {}
    // Executes each line as it is read. Returns 0 when the script ended or
    // quit, non-zero after an error (the message names the line).
    int run(std::istream& in, std::string& error);

private:
    enum class Outcome { Continue, Quit, Failed };
    Outcome execute(const std::string& line, std::string& error);
    ScriptHost& host_;
};
