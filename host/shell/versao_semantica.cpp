/*
 * Reads version text into three numbers and a list of pre-release identifiers, and ranks two
 * versions read that way. ler_versao cuts the build part and then the pre-release off the end
 * before it reads the numbers. comparar_versoes relies on the reader having refused leading zeros,
 * so a VersaoSemantica filled by hand must keep that rule.
 */
#include "host/shell/versao_semantica.hpp"

#include <algorithm>
#include <cctype>

namespace lumeno::atualizador {

namespace {

bool so_digitos(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

bool numero(const std::string& s, unsigned long long& v) {
    // Nineteen digits fit in 64 bits, so stoull can't throw. "0" passes and "01" doesn't.
    if (!so_digitos(s) || (s.size() > 1 && s[0] == '0') || s.size() > 19) return false;
    v = std::stoull(s);
    return true;
}

// Empty parts are kept, so "1..2" gives three and the validators can refuse the middle one.
std::vector<std::string> partes(const std::string& s, char sep) {
    std::vector<std::string> r;
    std::string atual;
    for (char c : s) {
        if (c == sep) {
            r.push_back(atual);
            atual.clear();
        } else {
            atual.push_back(c);
        }
    }
    r.push_back(atual);
    return r;
}

bool identificador_valido(const std::string& s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isalnum(c) || c == '-'; });
}

}  // namespace

std::optional<VersaoSemantica> ler_versao(const std::string& entrada) {
    std::string t = entrada;
    if (!t.empty() && t[0] == 'v') t.erase(0, 1);
    // The build part goes first because it may hold hyphens: in "1.0.0+a-b" the "-" doesn't start
    // a pre-release.
    if (auto mais = t.find('+'); mais != std::string::npos) {
        for (const auto& id : partes(t.substr(mais + 1), '.'))
            if (!identificador_valido(id)) return std::nullopt;
        t.erase(mais);
    }
    VersaoSemantica v;
    // Splitting at the first hyphen keeps "rc-1" in "1.0.0-rc-1" as one identifier.
    if (auto traco = t.find('-'); traco != std::string::npos) {
        v.pre = partes(t.substr(traco + 1), '.');
        for (const auto& id : v.pre) {
            if (!identificador_valido(id)) return std::nullopt;
            if (so_digitos(id) && id.size() > 1 && id[0] == '0') return std::nullopt;
        }
        t.erase(traco);
    }
    auto nums = partes(t, '.');
    if (nums.size() != 3 || !numero(nums[0], v.maior) || !numero(nums[1], v.menor) || !numero(nums[2], v.correcao))
        return std::nullopt;
    return v;
}

int comparar_versoes(const VersaoSemantica& a, const VersaoSemantica& b) {
    if (a.maior != b.maior) return a.maior < b.maior ? -1 : 1;
    if (a.menor != b.menor) return a.menor < b.menor ? -1 : 1;
    if (a.correcao != b.correcao) return a.correcao < b.correcao ? -1 : 1;
    if (a.pre.empty() || b.pre.empty()) return a.pre.empty() == b.pre.empty() ? 0 : (a.pre.empty() ? 1 : -1);
    for (std::size_t i = 0; i < std::min(a.pre.size(), b.pre.size()); ++i) {
        const std::string &x = a.pre[i], &y = b.pre[i];
        const bool nx = so_digitos(x), ny = so_digitos(y);
        if (nx && ny) {
            // The longer number is the larger, so 9 ranks below 10 without a conversion that could
            // overflow.
            if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;  // no leading zeros
            if (x != y) return x < y ? -1 : 1;
        } else if (nx != ny) {
            return nx ? -1 : 1;  // numeric identifiers rank below alphanumeric ones
        } else if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    // When the shared identifiers are equal, the shorter list ranks lower: "alpha" comes before
    // "alpha.1".
    if (a.pre.size() != b.pre.size()) return a.pre.size() < b.pre.size() ? -1 : 1;
    return 0;
}

}  // namespace lumeno::atualizador
