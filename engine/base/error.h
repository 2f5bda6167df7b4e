#pragma once
// Error types standing in for the managed runtime's exceptions. Every error the engine or the game
// throws derives from engine::Error, so a caller can catch one type. An argument error carries the
// parameter name exactly as the caller spells it ("set is NULL", "index"), because callers and tests
// read it back.

#include <exception>
#include <string>

namespace engine {

class Error : public std::exception {
public:
    explicit Error(std::string message) : _message(std::move(message)) {}
    const char* what() const noexcept override { return _message.c_str(); }
    const std::string& Message() const noexcept { return _message; }

private:
    std::string _message;
};

// Base of the errors about one argument; ParamName() may be empty when no parameter is named.
class ArgumentError : public Error {
public:
    explicit ArgumentError(std::string message, std::string paramName = {});
    const std::string& ParamName() const noexcept { return _paramName; }

private:
    std::string _paramName;
};

class ArgumentNullError : public ArgumentError {
public:
    explicit ArgumentNullError(std::string paramName);
    ArgumentNullError(std::string paramName, std::string message);
};

class ArgumentOutOfRangeError : public ArgumentError {
public:
    explicit ArgumentOutOfRangeError(std::string paramName);
    ArgumentOutOfRangeError(std::string paramName, std::string message);
};

#define ENGINE_DECLARE_ERROR(Name, DefaultMessage)                                                                    \
    class Name : public Error {                                                                                        \
    public:                                                                                                            \
        Name() : Error(DefaultMessage) {}                                                                              \
        explicit Name(std::string message) : Error(std::move(message)) {}                                              \
    }

ENGINE_DECLARE_ERROR(InvalidOperationError, "Operation is not valid due to the current state of the object.");
ENGINE_DECLARE_ERROR(InvalidCastError, "Specified cast is not valid.");
ENGINE_DECLARE_ERROR(IndexOutOfRangeError, "Index was outside the bounds of the array.");
ENGINE_DECLARE_ERROR(KeyNotFoundError, "The given key was not present in the dictionary.");
ENGINE_DECLARE_ERROR(FormatError, "Input string was not in a correct format.");
ENGINE_DECLARE_ERROR(NotSupportedError, "Specified method is not supported.");
ENGINE_DECLARE_ERROR(MissingReferenceError, "The object has been destroyed but you are still trying to access it.");
ENGINE_DECLARE_ERROR(ObjectDisposedError, "Cannot access a disposed object.");
ENGINE_DECLARE_ERROR(NullReferenceError, "Object reference not set to an instance of an object.");
ENGINE_DECLARE_ERROR(OverflowError, "Arithmetic operation resulted in an overflow.");
// File-system failures (reading, writing, renaming); the message names the path.
ENGINE_DECLARE_ERROR(IoError, "I/O error occurred.");

#undef ENGINE_DECLARE_ERROR

// The message of a caught exception for a log line: what() of a std::exception, else "unknown exception".
std::string ExceptionText(const std::exception_ptr& error);

} // namespace engine
