#pragma once
// A password on its way from the keyboard or a pipe to the controller: held
// in one fixed buffer that is wiped when it goes, never copied into strings
// that outlive it.

#include <array>
#include <cstddef>
#include <optional>

namespace harlix {

class SecretText {
public:
    static constexpr std::size_t Capacity = 256;

    SecretText() = default;
    SecretText(const char *text, std::size_t length);
    SecretText(const SecretText &) = delete;
    SecretText &operator=(const SecretText &) = delete;
    SecretText(SecretText &&other) noexcept;
    SecretText &operator=(SecretText &&other) noexcept;
    ~SecretText() { Wipe(); }

    const char *Data() const { return bytes_.data(); }
    std::size_t Size() const { return size_; }
    bool Empty() const { return size_ == 0; }
    // False once a line was longer than the buffer holds.
    bool Whole() const { return whole_; }
    void Append(char c);
    void Wipe();

private:
    std::array<char, Capacity> bytes_{};
    std::size_t size_ = 0;
    bool whole_ = true;
};

// Overwrites `size` bytes so that the compiler cannot drop the writes.
void WipeBytes(void *data, std::size_t size);

// One line of standard input, without its line end; not echoed when
// standard input is a terminal (then "Password: " is asked on standard
// error). Nothing when standard input is at its end before any character.
std::optional<SecretText> ReadPasswordLine();

} // namespace harlix
