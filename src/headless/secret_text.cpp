/*
 * Reads a password line byte by byte into a fixed buffer and wipes each holder when it is done
 * with. ReadPasswordLine keeps an EchoOff for its whole length, so a terminal gets its earlier
 * mode back on return. Text past the buffer's end is dropped, but whole_ remembers the loss.
 */
#include "headless/secret_text.h"

#include <QtGlobal>

#include <cstdio>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <termios.h>
#include <unistd.h>
#endif

namespace harlix {

void WipeBytes(void *data, std::size_t size)
{
    volatile char *bytes = static_cast<volatile char *>(data);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = 0;
}

SecretText::SecretText(const char *text, std::size_t length)
{
    for (std::size_t i = 0; i < length; ++i)
        Append(text[i]);
}

SecretText::SecretText(SecretText &&other) noexcept
{
    *this = std::move(other);
}

SecretText &SecretText::operator=(SecretText &&other) noexcept
{
    // Moving onto itself must do nothing, as the Wipe below would erase the text it is about to
    // copy.
    if (this != &other) {
        Wipe();
        bytes_ = other.bytes_;
        size_ = other.size_;
        whole_ = other.whole_;
        other.Wipe();
    }
    return *this;
}

// The 257th byte is dropped and clears whole_, which stays false until Wipe.
void SecretText::Append(char c)
{
    if (size_ < Capacity)
        bytes_[size_++] = c;
    else
        whole_ = false;
}

void SecretText::Wipe()
{
    WipeBytes(bytes_.data(), bytes_.size());
    size_ = 0;
    whole_ = true;
}

namespace {

// Switches echo off on a terminal for as long as it lives.
class EchoOff {
public:
#ifdef Q_OS_WIN
    EchoOff()
    {
        input_ = GetStdHandle(STD_INPUT_HANDLE);
        // active_ holds only if the old mode was saved and the new one set; for a pipe it stays
        // false and the destructor touches nothing.
        active_ = GetConsoleMode(input_, &saved_) && SetConsoleMode(input_, saved_ & ~ENABLE_ECHO_INPUT);
    }
    ~EchoOff()
    {
        if (active_)
            SetConsoleMode(input_, saved_);
    }

private:
    HANDLE input_ = nullptr;
    DWORD saved_ = 0;
#else
    EchoOff()
    {
        if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &saved_) != 0)
            return;
        termios quiet = saved_;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        active_ = tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
    }
    ~EchoOff()
    {
        if (active_)
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_);
    }

private:
    termios saved_{};
#endif
public:
    bool Active() const { return active_; }

private:
    bool active_ = false;
};

// One byte straight from the descriptor: no stdio buffer keeps a copy.
int ReadInputByte()
{
    char c = 0;
#ifdef Q_OS_WIN
    const int got = _read(0, &c, 1);
#else
    const auto got = read(STDIN_FILENO, &c, 1);
#endif
    // The cast keeps byte 0xFF as 255, apart from the -1 that stands for both end of input and a
    // read error.
    return got == 1 ? static_cast<unsigned char>(c) : -1;
}

} // namespace

std::optional<SecretText> ReadPasswordLine()
{
    EchoOff echo;
    if (echo.Active()) {
        std::fputs("Password: ", stderr);
        std::fflush(stderr);
    }
    SecretText line;
    bool any = false;
    for (int c = ReadInputByte(); c >= 0 && c != '\n'; c = ReadInputByte()) {
        any = true;
        line.Append(static_cast<char>(c));
    }
    // The user's Enter was not echoed, so the line is ended here.
    if (echo.Active())
        std::fputs("\n", stderr);
    // Input with CR LF ends leaves a '\r': "abc\r" of size 4 becomes "abc" of size 3. In an
    // overlong line the last byte held is not the line's end, so it stays.
    if (line.Whole() && !line.Empty() && line.Data()[line.Size() - 1] == '\r') {
        SecretText trimmed(line.Data(), line.Size() - 1);
        line = std::move(trimmed);
    }
    if (!any)
        return std::nullopt;
    return line;
}

} // namespace harlix
