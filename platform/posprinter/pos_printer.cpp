// The tag language turned into ESC/POS: the Epson command set, which every supported model
// speaks; a model differs only by the tags it lacks.
//   ESC @ reset, ESC t n code page, ESC 3 n / ESC 2 line spacing, ESC ! n print mode (bit 0
//   font B, 3 emphasised, 4 double height, 5 double width, 7 underline), ESC a n alignment,
//   ESC d n feed lines, GS V 0 / GS V 1 full / partial cut, GS ( L ... fn 69 stored logo,
//   GS v 0 raster picture, GS h / GS w / GS H / GS k 73 Code 128, GS ( k ... QR code,
//   ESC L page mode, ESC T direction, ESC W print area, ESC $ / GS $ positions, FF print.
#include "platform/posprinter/pos_printer.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/posprinter/pos_printer_internal.h"
#include "platform/report/report.h"
#include "platform/rtl/files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace posprinter {

namespace {

constexpr char ESC = 0x1B, GS = 0x1D, LF = 0x0A, FF = 0x0C;

// Every tag, as the model table and the plain-text model know them.
const char* const kTags[] = {
    "<n>", "<s>", "<e>", "<a>", "<c>", "</fn>", "</ae>", "</ce>", "</ad>", "</zera>", "</reset>",
    "</lf>", "</linha_simples>", "</linha_dupla>", "</pular_linhas>", "</corte>",
    "</corte_parcial>", "</logo>", "<bmp>", "<code128>", "<code128c>", "<qrcode>", "<mp>"};

// The tags whose content runs to their closing tag and is not text.
const char* const kComConteudo[] = {"bmp", "code128", "code128c", "qrcode", "qrcode_tipo",
                                    "qrcode_error", "qrcode_largura", "mp_esquerda", "mp_topo",
                                    "mp_largura", "mp_altura", "mp_direcao"};

bool ComConteudo(const std::string& nome) {
  for (const char* t : kComConteudo)
    if (nome == t) return true;
  return false;
}

// Where the tag text of the table is "<x>" or "</x>": its name without slash.
std::string NomeDaTag(const char* tag) {
  std::string t = tag;
  t = t.substr(1, t.size() - 2);
  if (!t.empty() && t[0] == '/') t.erase(0, 1);
  return t;
}

const char* IconvName(TPosPaginaCodigo p) {
  switch (p) {
    case pc437: return "CP437";
    case pc850: return "CP850";
    case pc852: return "CP852";
    case pc860: return "CP860";
    case pc1252: return "CP1252";
    default: return nullptr;
  }
}

int NumeroEscT(TPosPaginaCodigo p) {
  switch (p) {
    case pc437: return 0;
    case pc850: return 2;
    case pc860: return 3;
    case pc1252: return 16;
    case pc852: return 18;
    default: return -1;
  }
}

// The code points of the upper half of a code page, read once through iconv.
const std::map<char32_t, unsigned char>& Tabela(TPosPaginaCodigo pagina) {
  static std::mutex lock;
  static std::map<TPosPaginaCodigo, std::map<char32_t, unsigned char>> tabelas;
  std::lock_guard<std::mutex> guard(lock);
  auto it = tabelas.find(pagina);
  if (it != tabelas.end()) return it->second;
  std::map<char32_t, unsigned char>& t = tabelas[pagina];
  const char* nome = IconvName(pagina);
  if (nome == nullptr) return t;
  iconv_t cd = iconv_open("UTF-32LE", nome);
  if (cd == reinterpret_cast<iconv_t>(-1)) return t;
  for (int b = 0x80; b <= 0xFF; ++b) {
    char in = static_cast<char>(b);
    char out[8];
    char* pin = &in;
    char* pout = out;
    std::size_t nin = 1, nout = sizeof out;
    if (iconv(cd, &pin, &nin, &pout, &nout) != static_cast<std::size_t>(-1) && nout == 4) {
      uint32_t cp;
      std::memcpy(&cp, out, 4);
      t.emplace(static_cast<char32_t>(cp), static_cast<unsigned char>(b));
    }
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  iconv_close(cd);
  return t;
}

// One code point of valid UTF-8 from position i; advances i.
char32_t Proximo(const std::string& s, std::size_t& i) {
  const auto c = static_cast<unsigned char>(s[i]);
  int n = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
  char32_t cp = n == 0 ? c : n == 1 ? (c & 0x1F) : n == 2 ? (c & 0x0F) : (c & 0x07);
  ++i;
  for (; n > 0 && i < s.size(); --n, ++i) cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
  return cp;
}

std::string Dois(int v) {
  std::string s;
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
  return s;
}

class TTradutor {
public:
  TTradutor(const TRUViPosPrinter& p, bool decodificar, bool codificar)
      : p_(p), decodificar_(decodificar), codificar_(codificar) {
    for (const std::string& t : p.TagsNaoSuportadas()) naoSuportadas_.push_back(NomeDaTag(t.c_str()));
    qrTipo_ = p.ConfigQRCode.Tipo;
    qrLargura_ = p.ConfigQRCode.LarguraModulo;
    qrErro_ = p.ConfigQRCode.ErrorLevel;
  }

  std::string Traduzir(const std::string& bruto) {
    const std::string s = rtl::DecodeAnsiFallback(bruto);
    minusculo_ = rtl::LowerCase(s);
    if (escpos()) Zerar();
    for (std::size_t i = 0; i < s.size();) {
      if (decodificar_ && s[i] == '<' && Tag(s, i)) continue;
      Texto(s, i);
    }
    return out_;
  }

private:
  bool escpos() const { return p_.Modelo() != ppTexto && p_.Modelo() != ppExterno; }

  bool Suporta(const std::string& nome) const {
    if (!escpos()) return false;
    return std::find(naoSuportadas_.begin(), naoSuportadas_.end(), nome) == naoSuportadas_.end();
  }

  int ColunasAtuais() const {
    if (expandido_) return p_.ColunasFonteExpandida();
    if (condensado_) return p_.ColunasFonteCondensada();
    return p_.ColunasFonteNormal();
  }

  void Modo() {
    if (!escpos()) return;
    int n = (condensado_ ? 0x01 : 0) | (negrito_ ? 0x08 : 0) | (alto_ ? 0x10 : 0) |
            (expandido_ ? 0x20 : 0) | (sublinhado_ ? 0x80 : 0);
    out_ += ESC;
    out_ += '!';
    out_ += static_cast<char>(n);
  }

  void Alinhar(int a) {
    if (!Suporta("ae")) return;
    out_ += ESC;
    out_ += 'a';
    out_ += static_cast<char>(a);
  }

  void Zerar() {
    negrito_ = sublinhado_ = expandido_ = alto_ = condensado_ = false;
    if (!escpos()) return;
    out_ += ESC;
    out_ += '@';
    const int t = NumeroEscT(p_.PaginaDeCodigo);
    if (t >= 0 && codificar_) {
      out_ += ESC;
      out_ += 't';
      out_ += static_cast<char>(t);
    }
    if (p_.EspacoEntreLinhas > 0) {
      out_ += ESC;
      out_ += '3';
      out_ += static_cast<char>(std::min(255, p_.EspacoEntreLinhas));
    } else {
      out_ += ESC;
      out_ += '2';
    }
  }

  void Alimentar(int linhas) {
    if (linhas <= 0) return;
    if (!escpos()) {
      out_.append(static_cast<std::size_t>(linhas), LF);
      return;
    }
    out_ += ESC;
    out_ += 'd';
    out_ += static_cast<char>(std::min(255, linhas));
  }

  void Caractere(char32_t cp) {
    if (cp == '\r') return;
    if (cp < 0x80) {
      out_ += static_cast<char>(cp);
      return;
    }
    std::string utf8;
    rtl::AppendUtf8(utf8, cp);
    if (!codificar_ || p_.PaginaDeCodigo == pcUTF8) {
      out_ += utf8;
      return;
    }
    if (const unsigned char b = ByteDaPagina(p_.PaginaDeCodigo, cp); b != 0) {
      out_ += static_cast<char>(b);
      return;
    }
    // Outside the code page: the letter without its accent, else "?".
    const std::string plano = rtl::RemoveAccents(utf8);
    out_ += plano.size() == 1 && static_cast<unsigned char>(plano[0]) < 0x80 ? plano[0] : '?';
  }

  void Texto(const std::string& s, std::size_t& i) { Caractere(Proximo(s, i)); }

  // Reads a tag at s[i]; false when the "<" starts no known tag (it prints as text).
  bool Tag(const std::string& s, std::size_t& i) {
    const std::size_t fim = s.find('>', i);
    if (fim == std::string::npos) return false;
    std::string nome = rtl::LowerCase(s.substr(i + 1, fim - i - 1));
    const bool fecha = !nome.empty() && nome[0] == '/';
    if (fecha) nome.erase(0, 1);
    if (nome.empty() || nome.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") != std::string::npos)
      return false;
    if (!fecha && ComConteudo(nome)) {
      const std::string fechamento = "</" + nome + ">";
      std::size_t fimConteudo = minusculo_.find(fechamento, fim + 1);
      std::string conteudo;
      if (fimConteudo == std::string::npos) {
        conteudo = s.substr(fim + 1);
        i = s.size();
      } else {
        conteudo = s.substr(fim + 1, fimConteudo - fim - 1);
        i = fimConteudo + fechamento.size();
      }
      Conteudo(nome, conteudo);
      return true;
    }
    if (!Simples(nome, fecha)) return false;
    i = fim + 1;
    return true;
  }

  bool Simples(const std::string& nome, bool fecha) {
    auto fonte = [&](bool& flag, const char* tag) {
      if (Suporta(tag)) {
        flag = !fecha;
        Modo();
      }
    };
    if (nome == "n") fonte(negrito_, "n");
    else if (nome == "s") fonte(sublinhado_, "s");
    else if (nome == "e") fonte(expandido_, "e");
    else if (nome == "a") fonte(alto_, "a");
    else if (nome == "c") fonte(condensado_, "c");
    else if (nome == "fn" && fecha) {
      condensado_ = expandido_ = alto_ = false;
      Modo();
    } else if (nome == "ae" && fecha) Alinhar(0);
    else if (nome == "ce" && fecha) Alinhar(1);
    else if (nome == "ad" && fecha) Alinhar(2);
    else if (nome == "zera" && fecha) Zerar();
    else if (nome == "reset" && fecha) {
      negrito_ = sublinhado_ = expandido_ = alto_ = condensado_ = false;
      Modo();
      Alinhar(0);
    } else if (nome == "lf" && fecha) out_ += LF;
    else if ((nome == "linha_simples" || nome == "linha_dupla") && fecha) {
      out_.append(static_cast<std::size_t>(ColunasAtuais()), nome == "linha_simples" ? '-' : '=');
      out_ += LF;
    } else if (nome == "pular_linhas" && fecha) Alimentar(p_.LinhasEntreCupons);
    else if ((nome == "corte" || nome == "corte_parcial") && fecha) {
      Alimentar(p_.LinhasEntreCupons);
      if (Suporta(nome)) {
        out_ += GS;
        out_ += 'V';
        out_ += static_cast<char>(nome == "corte" ? 0 : 1);
      }
    } else if (nome == "logo" && fecha) {
      if (Suporta("logo") && !p_.ConfigLogo.IgnorarLogo) {
        out_ += GS;
        out_ += "(L";
        out_ += Dois(6);
        out_ += static_cast<char>(48);
        out_ += static_cast<char>(69);
        out_ += static_cast<char>(p_.ConfigLogo.KeyCode1);
        out_ += static_cast<char>(p_.ConfigLogo.KeyCode2);
        out_ += static_cast<char>(1);
        out_ += static_cast<char>(1);
      }
    } else if (nome == "mp") {
      if (!Suporta("mp")) return true;
      if (fecha) {
        out_ += FF;
      } else {
        out_ += ESC;
        out_ += 'L';
      }
    } else if (nome == "mp_configurar" && fecha) {
      Regiao();
    } else {
      return false;
    }
    return true;
  }

  void Conteudo(const std::string& nome, const std::string& c) {
    if (nome == "qrcode_tipo") qrTipo_ = rtl::StrToIntDef(rtl::Trim(c), qrTipo_);
    else if (nome == "qrcode_error") qrErro_ = rtl::StrToIntDef(rtl::Trim(c), qrErro_);
    else if (nome == "qrcode_largura") qrLargura_ = rtl::StrToIntDef(rtl::Trim(c), qrLargura_);
    else if (nome.rfind("mp_", 0) == 0) regiao_[nome] = rtl::StrToIntDef(rtl::Trim(c), 0);
    else if (nome == "qrcode") QRCode(c);
    else if (nome == "code128" || nome == "code128c") Code128(nome, c);
    else if (nome == "bmp") Bmp(rtl::Trim(c));
  }

  void QRCode(const std::string& dados) {
    if (!Suporta("qrcode")) {
      out_ += dados;
      out_ += LF;
      return;
    }
    auto fn = [&](std::initializer_list<int> bytes) {
      out_ += GS;
      out_ += "(k";
      out_ += Dois(static_cast<int>(bytes.size()));
      for (int b : bytes) out_ += static_cast<char>(b);
    };
    fn({49, 65, qrTipo_ == 1 ? 49 : 50, 0});
    fn({49, 67, std::clamp(qrLargura_, 1, 16)});
    fn({49, 69, 48 + std::clamp(qrErro_, 0, 3)});
    out_ += GS;
    out_ += "(k";
    out_ += Dois(static_cast<int>(dados.size()) + 3);
    out_ += static_cast<char>(49);
    out_ += static_cast<char>(80);
    out_ += static_cast<char>(48);
    out_ += dados;
    fn({49, 81, 48});
    out_ += LF;
  }

  void Code128(const std::string& nome, const std::string& bruto) {
    const std::string dados = rtl::Trim(bruto);
    if (!Suporta(nome) && !(nome == "code128c" && Suporta("code128"))) {
      out_ += dados;
      out_ += LF;
      return;
    }
    if (p_.ConfigBarras.Altura > 0) {
      out_ += GS;
      out_ += 'h';
      out_ += static_cast<char>(std::min(255, p_.ConfigBarras.Altura));
    }
    if (p_.ConfigBarras.LarguraLinha > 0) {
      out_ += GS;
      out_ += 'w';
      out_ += static_cast<char>(std::clamp(p_.ConfigBarras.LarguraLinha, 2, 6));
    }
    out_ += GS;
    out_ += 'H';
    out_ += static_cast<char>(p_.ConfigBarras.MostrarCodigo ? 2 : 0);
    std::string corpo;
    const bool subC = nome == "code128c" && Suporta("code128c") && !dados.empty() &&
                      dados.size() % 2 == 0 && rtl::StrIsNumber(dados);
    if (subC) {
      corpo = "{C";
      for (std::size_t k = 0; k < dados.size(); k += 2)
        corpo += static_cast<char>((dados[k] - '0') * 10 + (dados[k + 1] - '0'));
    } else {
      corpo = "{B";
      for (char ch : dados) {
        corpo += ch;
        if (ch == '{') corpo += '{';
      }
    }
    out_ += GS;
    out_ += 'k';
    out_ += static_cast<char>(73);
    out_ += static_cast<char>(std::min<std::size_t>(255, corpo.size()));
    out_ += corpo.substr(0, 255);
    out_ += LF;
  }

  void Bmp(const std::string& arquivo) {
    if (!Suporta("bmp")) return;
    report::TPicture figura;
    try {
      figura.LoadFromFile(arquivo);
    } catch (const rtl::Exception& e) {
      throw EPosPrinter("Imagem " + arquivo + " não pode ser impressa: " + e.Message);
    }
    const int larguraBytes = (figura.Width() + 7) / 8;
    const std::vector<uint8_t> bits = figura.Monochrome();
    out_ += GS;
    out_ += "v0";
    out_ += static_cast<char>(0);
    out_ += Dois(larguraBytes);
    out_ += Dois(figura.Height());
    out_.append(reinterpret_cast<const char*>(bits.data()), bits.size());
    out_ += LF;
  }

  void Regiao() {
    if (!Suporta("mp")) return;
    out_ += ESC;
    out_ += 'T';
    out_ += static_cast<char>(std::clamp(regiao_["mp_direcao"], 0, 3));
    out_ += ESC;
    out_ += 'W';
    out_ += Dois(regiao_["mp_esquerda"]);
    out_ += Dois(regiao_["mp_topo"]);
    out_ += Dois(regiao_["mp_largura"]);
    out_ += Dois(regiao_["mp_altura"]);
    out_ += ESC;
    out_ += '$';
    out_ += Dois(0);
    out_ += GS;
    out_ += '$';
    out_ += Dois(0);
  }

  const TRUViPosPrinter& p_;
  bool decodificar_, codificar_;
  std::vector<std::string> naoSuportadas_;
  std::string out_;
  std::string minusculo_;  // the text in lower case, to find closing tags in any case
  bool negrito_ = false, sublinhado_ = false, expandido_ = false, alto_ = false, condensado_ = false;
  int qrTipo_, qrLargura_, qrErro_;
  std::map<std::string, int> regiao_;
};

}  // namespace

unsigned char ByteDaPagina(TPosPaginaCodigo pagina, char32_t cp) {
  const auto& t = Tabela(pagina);
  const auto it = t.find(cp);
  return it == t.end() ? 0 : it->second;
}

TRUViPosPrinter::TRUViPosPrinter() = default;
TRUViPosPrinter::~TRUViPosPrinter() = default;

void TRUViPosPrinter::SetModelo(TPosPrinterModelo modelo) {
  if (modelo == modelo_) return;
  Desativar();
  modelo_ = modelo;
}

void TRUViPosPrinter::SetPorta(const std::string& porta) {
  if (porta == porta_) return;
  Desativar();
  porta_ = porta;
}

void TRUViPosPrinter::SetColunasFonteNormal(int colunas) { colunas_ = std::clamp(colunas, 8, 200); }
int TRUViPosPrinter::ColunasFonteCondensada() const { return colunas_ * 4 / 3; }
int TRUViPosPrinter::ColunasFonteExpandida() const { return colunas_ / 2; }

std::vector<std::string> TRUViPosPrinter::TagsNaoSuportadas() const {
  switch (modelo_) {
    case ppTexto:
    case ppExterno:
      return {std::begin(kTags), std::end(kTags)};
    case ppEscDaruma:
      return {"<mp>", "<code128c>"};
    case ppEscBematech:
    case ppEscVox:
    case ppEscDiebold:
    case ppCustomPos:
    case ppEscPosStar:
    case ppEscDatecs:
      return {"<mp>"};
    default:
      return {};
  }
}

bool TRUViPosPrinter::Ativo() const { return ativo_; }

void TRUViPosPrinter::Ativar() {
  if (ativo_) return;
  if (modelo_ < ppTexto || modelo_ > ppExterno)
    throw EPosPrinter("Modelo de impressora não suportado: " + std::to_string(modelo_));
  if (!ControlePorta) aberta_ = AbrirPorta(porta_, Velocidade, TimeOut);
  ativo_ = true;
}

void TRUViPosPrinter::Desativar() {
  aberta_.reset();
  ativo_ = false;
}

std::string TRUViPosPrinter::TraduzirTags(const std::string& texto, bool decodificarTags,
                                          bool codificarPagina) const {
  return TTradutor(*this, decodificarTags, codificarPagina).Traduzir(texto);
}

void TRUViPosPrinter::Imprimir(const std::string& texto, bool pulaLinha, bool decodificarTags,
                               bool codificarPagina, int copias) {
  std::string tudo;
  for (int i = 0; i < Buffer.Count(); ++i) {
    tudo += Buffer[i];
    tudo += '\n';
  }
  tudo += texto;
  if (pulaLinha) tudo += '\n';
  Buffer.Clear();
  if (!ativo_) Ativar();
  const std::string bytes = TraduzirTags(tudo, decodificarTags, codificarPagina);
  std::string envio;
  for (int c = 0; c < std::max(1, copias); ++c) envio += bytes;
  if (aberta_) {
    aberta_->Gravar(envio);
  } else {
    AbrirPorta(porta_, Velocidade, TimeOut)->Gravar(envio);
  }
}

int TRUViPosPrinter::CalcularAlturaTexto(int linhas) const {
  // ESC 2 is a sixth of an inch: 30 dots of the printers' 180 dpi motion unit.
  return std::max(0, linhas) * (EspacoEntreLinhas > 0 ? EspacoEntreLinhas : 30);
}

int TRUViPosPrinter::CalcularAlturaQRCodeAlfaNumM(const std::string& dados) const {
  if (rtl::UTF8Length(dados) >= 600) throw EPosPrinter("QRCode muito grande");
  int tamanho = 0;
  try {
    report::QRCodeModules(dados, 1, tamanho);
  } catch (const report::EReport& e) {
    throw EPosPrinter("QRCode muito grande: " + e.Message);
  }
  return tamanho * std::clamp(ConfigQRCode.LarguraModulo, 1, 16);
}

std::string TRUViPosPrinter::ConfigurarRegiaoModoPagina(int esquerda, int topo, int altura,
                                                       int largura, TPosDirecao direcao) const {
  return "<mp_direcao>" + std::to_string(static_cast<int>(direcao)) + "</mp_direcao>" +
         "<mp_esquerda>" + std::to_string(esquerda) + "</mp_esquerda>" + "<mp_topo>" +
         std::to_string(topo) + "</mp_topo>" + "<mp_largura>" + std::to_string(largura) +
         "</mp_largura>" + "<mp_altura>" + std::to_string(altura) + "</mp_altura>" +
         "</mp_configurar>";
}

bool TRUViPosPrinter::ValidaLogoBmp(const std::string& caminho) const {
  if (rtl::Trim(caminho).empty() || !rtl::FileExists(caminho)) return false;
  if (!rtl::SameText(rtl::ExtractFileExt(caminho), ".bmp")) return false;
  report::TPicture figura;
  try {
    figura.LoadFromFile(caminho);
  } catch (const rtl::Exception&) {
    return false;
  }
  return figura.Width() > 0 && figura.Width() <= 576;
}

}  // namespace posprinter
