// A reader of ESC/POS byte streams written from the published Epson command reference
// (ESC/POS Application Programming Guide): each command becomes a named entry with its
// arguments, text runs are read back from the code page last selected (ESC t) into UTF-8.
// For the tests of the receipt printer and of the receipts; header-only.
#pragma once

#include <iconv.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace qvtest::escpos {

struct TComando {
  std::string Nome;       // "texto", "lf", "modo", "corte", "qr_dados", ...
  std::vector<int> Args;  // numeric arguments in order
  std::string Dados;      // text (UTF-8) or the command's data bytes
};

inline std::string DaPagina(const std::string& bytes, int escT) {
  const char* nome = escT == 0    ? "CP437"
                     : escT == 2  ? "CP850"
                     : escT == 3  ? "CP860"
                     : escT == 16 ? "CP1252"
                     : escT == 18 ? "CP852"
                                  : nullptr;
  if (nome == nullptr) return bytes;
  iconv_t cd = iconv_open("UTF-8", nome);
  std::string out(bytes.size() * 4 + 4, '\0');
  char* in = const_cast<char*>(bytes.data());
  char* o = out.data();
  std::size_t nin = bytes.size(), nout = out.size();
  iconv(cd, &in, &nin, &o, &nout);
  iconv_close(cd);
  out.resize(out.size() - nout);
  return out;
}

struct TDecodificado {
  std::vector<TComando> Comandos;

  int Conta(const std::string& nome) const {
    int n = 0;
    for (const TComando& c : Comandos) n += c.Nome == nome;
    return n;
  }
  const TComando* Primeiro(const std::string& nome) const {
    for (const TComando& c : Comandos)
      if (c.Nome == nome) return &c;
    return nullptr;
  }
  std::vector<std::string> Todos(const std::string& nome) const {
    std::vector<std::string> r;
    for (const TComando& c : Comandos)
      if (c.Nome == nome) r.push_back(c.Dados);
    return r;
  }
  // The printed text, a line feed as "\n".
  std::string Texto() const {
    std::string t;
    for (const TComando& c : Comandos) {
      if (c.Nome == "texto") t += c.Dados;
      if (c.Nome == "lf") t += "\n";
    }
    return t;
  }
  // Each printed line with the print mode (ESC !) in force when it began.
  std::vector<std::pair<std::string, int>> Linhas() const {
    std::vector<std::pair<std::string, int>> r;
    int modo = 0;
    std::string linha;
    int modoLinha = 0;
    for (const TComando& c : Comandos) {
      if (c.Nome == "modo") {
        modo = c.Args[0];
        if (linha.empty()) modoLinha = modo;
      } else if (c.Nome == "inicializar") {
        modo = 0;
        if (linha.empty()) modoLinha = 0;
      } else if (c.Nome == "texto") {
        if (linha.empty()) modoLinha = modo;
        linha += c.Dados;
      } else if (c.Nome == "lf") {
        r.emplace_back(linha, modoLinha);
        linha.clear();
        modoLinha = modo;
      }
    }
    if (!linha.empty()) r.emplace_back(linha, modoLinha);
    return r;
  }
};

// Raises std::runtime_error at a command this reader does not know.
inline TDecodificado Decodificar(const std::string& b) {
  TDecodificado d;
  int pagina = -1;
  std::string texto;
  auto fechaTexto = [&] {
    if (texto.empty()) return;
    d.Comandos.push_back({"texto", {}, DaPagina(texto, pagina)});
    texto.clear();
  };
  auto u = [&](std::size_t i) -> int {
    if (i >= b.size()) throw std::runtime_error("comando incompleto no fim");
    return static_cast<unsigned char>(b[i]);
  };
  auto add = [&](const std::string& nome, std::vector<int> args = {}, std::string dados = {}) {
    fechaTexto();
    d.Comandos.push_back({nome, std::move(args), std::move(dados)});
  };
  for (std::size_t i = 0; i < b.size();) {
    const int c = u(i);
    if (c == 0x0A) {
      add("lf");
      ++i;
    } else if (c == 0x0C) {
      add("imprime_pagina");
      ++i;
    } else if (c == 0x1B) {
      const int k = u(i + 1);
      switch (k) {
        case '@': add("inicializar"); i += 2; break;
        case '2': add("espaco_padrao"); i += 2; break;
        case '3': add("espaco", {u(i + 2)}); i += 3; break;
        case '!': add("modo", {u(i + 2)}); i += 3; break;
        case 'E': add("negrito", {u(i + 2)}); i += 3; break;
        case 'a': add("alinhamento", {u(i + 2)}); i += 3; break;
        case 'd': add("avanco", {u(i + 2)}); i += 3; break;
        case 't':
          pagina = u(i + 2);
          add("pagina", {pagina});
          i += 3;
          break;
        case 'L': add("modo_pagina"); i += 2; break;
        case 'T': add("direcao", {u(i + 2)}); i += 3; break;
        case 'W':
          add("area", {u(i + 2) | u(i + 3) << 8, u(i + 4) | u(i + 5) << 8, u(i + 6) | u(i + 7) << 8,
                       u(i + 8) | u(i + 9) << 8});
          i += 10;
          break;
        case '$': add("posicao_h", {u(i + 2) | u(i + 3) << 8}); i += 4; break;
        default: throw std::runtime_error("ESC desconhecido: " + std::to_string(k));
      }
    } else if (c == 0x1D) {
      const int k = u(i + 1);
      if (k == 'V') {
        const int m = u(i + 2);
        add("corte", {m});
        i += (m == 65 || m == 66) ? 4 : 3;
      } else if (k == 'h' || k == 'w' || k == 'H') {
        add(k == 'h' ? "altura_barras" : k == 'w' ? "largura_barras" : "hri", {u(i + 2)});
        i += 3;
      } else if (k == '$') {
        add("posicao_v", {u(i + 2) | u(i + 3) << 8});
        i += 4;
      } else if (k == 'k') {
        const int m = u(i + 2);
        if (m != 73) throw std::runtime_error("GS k de outro tipo: " + std::to_string(m));
        const int n = u(i + 3);
        add("code128", {}, b.substr(i + 4, static_cast<std::size_t>(n)));
        i += 4 + static_cast<std::size_t>(n);
      } else if (k == '(' && (u(i + 2) == 'k' || u(i + 2) == 'L')) {
        const int n = u(i + 3) | u(i + 4) << 8;
        const std::string p = b.substr(i + 5, static_cast<std::size_t>(n));
        if (p.size() < 2) throw std::runtime_error("GS ( curto");
        const int cn = static_cast<unsigned char>(p[0]), fn = static_cast<unsigned char>(p[1]);
        if (u(i + 2) == 'L') {
          if (fn != 69) throw std::runtime_error("GS ( L fn " + std::to_string(fn));
          add("logo", {static_cast<unsigned char>(p[2]), static_cast<unsigned char>(p[3])});
        } else if (cn != 49) {
          throw std::runtime_error("GS ( k cn " + std::to_string(cn));
        } else if (fn == 65) {
          add("qr_modelo", {static_cast<unsigned char>(p[2])});
        } else if (fn == 67) {
          add("qr_modulo", {static_cast<unsigned char>(p[2])});
        } else if (fn == 69) {
          add("qr_erro", {static_cast<unsigned char>(p[2])});
        } else if (fn == 80) {
          add("qr_dados", {}, p.substr(3));
        } else if (fn == 81) {
          add("qr_imprime");
        } else {
          throw std::runtime_error("GS ( k fn " + std::to_string(fn));
        }
        i += 5 + static_cast<std::size_t>(n);
      } else if (k == 'v' && u(i + 2) == '0') {
        const int w = u(i + 4) | u(i + 5) << 8, h = u(i + 6) | u(i + 7) << 8;
        add("raster", {w, h}, b.substr(i + 8, static_cast<std::size_t>(w) * h));
        i += 8 + static_cast<std::size_t>(w) * h;
      } else {
        throw std::runtime_error("GS desconhecido: " + std::to_string(k));
      }
    } else if (c < 0x20 && c != 0x0D) {
      throw std::runtime_error("controle desconhecido: " + std::to_string(c));
    } else {
      texto += static_cast<char>(c);
      ++i;
    }
  }
  fechaTexto();
  return d;
}

}  // namespace qvtest::escpos
