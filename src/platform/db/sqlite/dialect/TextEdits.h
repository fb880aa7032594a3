#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace db::sqlite {

// Replacements of byte ranges of a text. A replacement is made of pieces: literal text, or a
// range of the original text rendered with the replacements inside it, so that one rewrite can
// wrap, split or move what another rewrite has already changed. Replacements never overlap
// partly; of two with the same range, the later one wraps the earlier.
class TextEdits {
public:
    struct Piece {
        std::string text;   // used when begin < 0
        int begin = -1;
        int end = -1;
        int owner = -1;     // the replacement whose inside this range is; -1: the one holding the piece
    };

    explicit TextEdits(std::string_view source) : source_(source) {}

    static Piece text(std::string s) { return {std::move(s)}; }
    static Piece range(int begin, int end) { return {{}, begin, end}; }

    // The original inside of replacement `id`, with the replacements nested in it.
    Piece inside(int id) const;

    int replace(int begin, int end, std::vector<Piece> pieces);
    int replace(int begin, int end, std::string text) { return replace(begin, end, {Piece{std::move(text)}}); }

    // Whether a replacement lies inside the range.
    bool touches(int begin, int end) const;

    size_t size() const { return edits_.size(); }
    // Drops the replacements made after the first `count`.
    void truncate(size_t count) { edits_.resize(count); }

    std::string render(int begin, int end) const;
    std::string render() const { return render(0, int(source_.size())); }

private:
    struct Edit {
        int begin;
        int end;
        std::vector<Piece> pieces;
    };
    void renderInto(std::string& out, int begin, int end, int owner) const;

    std::string_view source_;
    std::vector<Edit> edits_;
};

} // namespace db::sqlite
