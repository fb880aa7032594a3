#pragma once
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

// A fuzzer's input cut into what a harness needs: small numbers from the front, texts
// separated by a 0x00 byte (a byte no plant types), the last text running to the end.
class FuzzInput {
public:
    FuzzInput(const uint8_t* data, size_t size) : rest_(reinterpret_cast<const char*>(data), size) {}

    uint8_t byte()
    {
        if (rest_.empty())
            return 0;
        const auto b = uint8_t(rest_.front());
        rest_.remove_prefix(1);
        return b;
    }

    double number()
    {
        double d = 0;
        if (rest_.size() < sizeof d)
            return double(byte());
        std::memcpy(&d, rest_.data(), sizeof d);
        rest_.remove_prefix(sizeof d);
        return d;
    }

    std::string_view bytes()
    {
        const size_t end = rest_.find('\0');
        const std::string_view part = rest_.substr(0, end);
        rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
        return part;
    }

    QString text()
    {
        const std::string_view b = bytes();
        return QString::fromUtf8(b.data(), qsizetype(b.size()));
    }

private:
    std::string_view rest_;
};

// A broken promise of the code under test: libFuzzer keeps the input that made it.
#define FUZZ_CHECK(condition)                                                                  \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                      \
        }                                                                                      \
    } while (0)
