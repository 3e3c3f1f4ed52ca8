#include "fiscal/tables/ibptax.h"

#include <vector>

#include "fiscal/tables/ibptax_internal.h"
#include "platform/rtl/files.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/strings.h"

namespace tables {

namespace ibpt {

namespace {

const rtl::TFormatSettings& Invariante() {
  static const rtl::TFormatSettings fs = rtl::TFormatSettings::Invariant();
  return fs;
}

std::string SoUltimoSeparador(const std::string& texto) {
  const std::string s = rtl::Trim(texto);
  const size_t ultimo = s.find_last_of(".,");
  if (ultimo == std::string::npos) return s;
  std::string r;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '.' && s[i] != ',')
      r += s[i];
    else if (i == ultimo)
      r += '.';
  }
  return r;
}

}  // namespace

double LerNumero(const std::string& texto) {
  double v = 0;
  return rtl::TryStrToFloat(SoUltimoSeparador(texto), v, Invariante()) ? v : 0;
}

rtl::Currency LerMoeda(const std::string& texto) {
  rtl::Currency v;
  return rtl::TryStrToCurr(SoUltimoSeparador(texto), v, Invariante()) ? v : rtl::Currency();
}

rtl::TDateTime LerData(const std::string& texto) {
  static const rtl::TFormatSettings fs = rtl::TFormatSettings::Brazil();
  rtl::TDateTime d = 0;
  return rtl::TryStrToDate(rtl::Trim(texto), d, fs) ? d : 0;
}

}  // namespace ibpt

namespace {

constexpr int kColunas = 13;
constexpr const char* kCRLF = "\r\n";

// Fields parted by ";": a field opening with a double quote runs to its closing quote (two
// quotes inside stand for one) and any text after that quote up to the next separator is a
// field of its own; blanks and control characters after a separator are skipped; a final
// separator gives a last empty field; an empty line gives none.
std::vector<std::string> Dividir(const std::string& linha) {
  std::vector<std::string> campos;
  const size_t n = linha.size();
  size_t i = 0;
  if (n == 0) return campos;
  for (;;) {
    if (linha[i] == '"') {
      std::string campo;
      for (++i; i < n; ++i) {
        if (linha[i] != '"') {
          campo += linha[i];
        } else if (i + 1 < n && linha[i + 1] == '"') {
          campo += '"';
          ++i;
        } else {
          ++i;
          break;
        }
      }
      campos.push_back(campo);
      if (i < n && linha[i] != ';') {
        const size_t fim = std::min(linha.find(';', i), n);
        campos.push_back(linha.substr(i, fim - i));
        i = fim;
      }
    } else {
      const size_t fim = std::min(linha.find(';', i), n);
      campos.push_back(linha.substr(i, fim - i));
      i = fim;
    }
    if (i >= n) break;
    ++i;  // the separator
    while (i < n && static_cast<unsigned char>(linha[i]) >= 1 &&
           static_cast<unsigned char>(linha[i]) <= 32)
      ++i;
    if (i >= n) {
      campos.emplace_back();
      break;
    }
  }
  return campos;
}

// UTF-16 text to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string Utf16ParaUtf8(std::string_view bytes, bool bigEndian) {
  std::string r;
  const auto unidade = [&](size_t i) -> char32_t {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    return bigEndian ? (char32_t(a) << 8 | b) : (char32_t(b) << 8 | a);
  };
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    char32_t c = unidade(i);
    if (c >= 0xD800 && c <= 0xDBFF && i + 3 < bytes.size()) {
      const char32_t baixo = unidade(i + 2);
      if (baixo >= 0xDC00 && baixo <= 0xDFFF) {
        c = 0x10000 + ((c - 0xD800) << 10) + (baixo - 0xDC00);
        i += 2;
      } else {
        c = 0xFFFD;
      }
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    rtl::AppendUtf8(r, c);
  }
  return r;
}

// A file's text: its byte-order mark picks UTF-8 or UTF-16; without one, the 8-bit code
// page (valid UTF-8 kept as it is).
std::string TextoDoArquivo(const std::string& bytes) {
  if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) return bytes.substr(3);
  if (bytes.rfind("\xFF\xFE", 0) == 0) return Utf16ParaUtf8(std::string_view(bytes).substr(2), false);
  if (bytes.rfind("\xFE\xFF", 0) == 0) return Utf16ParaUtf8(std::string_view(bytes).substr(2), true);
  return rtl::DecodeAnsiFallback(bytes);
}

// The shortest general form with "." for decimals ("4.2", "420", "0").
std::string Geral(double v) {
  static const rtl::TFormatSettings fs = rtl::TFormatSettings::Invariant();
  return rtl::FloatToStr(v, fs);
}

// `texto` cut or filled to `largura` characters: blanks on the right, or `zero` on the left.
std::string Largura(const std::string& texto, int largura, bool aEsquerda = false,
                    char preenchimento = ' ') {
  const int n = rtl::UTF8Length(texto);
  if (n >= largura) return rtl::UTF8Copy(texto, 1, largura);
  const std::string resto(static_cast<size_t>(largura - n), preenchimento);
  return aEsquerda ? resto + texto : texto + resto;
}

std::string EscaparXml(const std::string& texto) {
  std::string r;
  for (char c : texto) {
    switch (c) {
      case '&': r += "&amp;"; break;
      case '<': r += "&lt;"; break;
      case '>': r += "&gt;"; break;
      case '"': r += "&quot;"; break;
      case '\'': r += "&#39;"; break;
      default: r += c;
    }
  }
  return r;
}

std::vector<std::string> Campos(const TRUViIBPTaxRegistro& r) {
  return {r.NCM,           r.Excecao,           rtl::IntToStr(r.Tabela),
          Geral(r.FederalNacional), Geral(r.FederalImportado), Geral(r.Estadual),
          Geral(r.Municipal),       r.Descricao};
}

}  // namespace

TRUViIBPTax::TRUViIBPTax() = default;
TRUViIBPTax::~TRUViIBPTax() = default;

// --- Loading ------------------------------------------------------------------------------

bool TRUViIBPTax::AbrirTabela(const std::string& AFileName) {
  const std::string nome = rtl::Trim(AFileName);
  if (!nome.empty()) {
    if (!rtl::FileExists(nome))
      throw ERUViIBPTax("Arquivo informado \"" + AFileName + "\" não encontrando!");
    arquivo_.SetText(TextoDoArquivo(rtl::ReadFileBytes(nome)));
    LerTabela();
  } else if (arquivo_.Count() == 0) {
    if (rtl::Trim(urlDownload_).empty())
      throw ERUViIBPTax("URL para download da tabela IBPT não foi informada!");
    DownloadTabela();
  }
  return itens_.Count() > 0;
}

bool TRUViIBPTax::AbrirTabela(rtl::TStream& AConteudoArquivo) {
  arquivo_.Clear();
  std::string bytes(static_cast<size_t>(AConteudoArquivo.Size() - AConteudoArquivo.Position()),
                    '\0');
  AConteudoArquivo.ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  arquivo_.SetText(TextoDoArquivo(bytes));
  return LerTabela() > 0;
}

bool TRUViIBPTax::AbrirTabela(const rtl::TStringList* AConteudoArquivo) {
  if (AConteudoArquivo == nullptr) throw EFilerError("TStringList não pode ser vazio!");
  arquivo_.Clear();
  arquivo_.SetText(AConteudoArquivo->Text());
  return LerTabela() > 0;
}

bool TRUViIBPTax::DownloadTabela() {
  if (rtl::Trim(urlDownload_).empty())
    throw ERUViIBPTax("URL do arquivo .csv não foi informado em \"URLDownload!\"");
  HTTPGet(urlDownload_);
  arquivo_.SetText(DecodificarRespostaHTTP());
  LerTabela();
  return true;
}

void TRUViIBPTax::Reportar(const std::string& linha, const std::string& erro) const {
  if (onErroImportacao_) onErroImportacao_(linha, erro);
}

int TRUViIBPTax::LerTabela() {
  if (arquivo_.Count() == 0) throw ERUViIBPTax("Arquivo de itens não foi baixado!");
  versaoArquivo_.clear();
  fonte_.clear();
  chaveArquivo_.clear();
  vigenciaInicio_ = 0;
  vigenciaFim_ = 0;
  itens_.Clear();
  if (arquivo_.Count() < 2) return 0;  // a header and no record

  const std::vector<std::string> primeiro = Dividir(arquivo_[1]);
  if (primeiro.size() == kColunas) {
    vigenciaInicio_ = ibpt::LerData(primeiro[8]);
    vigenciaFim_ = ibpt::LerData(primeiro[9]);
    chaveArquivo_ = primeiro[10];
    versaoArquivo_ = primeiro[11];
    fonte_ = primeiro[12];
  }

  for (int i = 1; i < arquivo_.Count(); ++i) {
    const std::string& linha = arquivo_[i];
    std::vector<std::string> campos = Dividir(rtl::Trim(linha));
    if (campos.size() != kColunas) {
      // Some tables quote the "Ex" of a description; without its quotes the line splits.
      std::string semAspas = linha;
      if (const size_t p = semAspas.find("\"Ex\""); p != std::string::npos)
        semAspas.replace(p, 4, "Ex");
      campos = Dividir(semAspas);
    }
    if (campos.empty()) break;  // an empty line ends the table
    const std::string numero = rtl::IntToStr(i);
    if (campos.size() >= 3 && rtl::Trim(campos[2]).empty()) {
      Reportar(linha, "Linha " + numero + ": Registro inválido, registro em branco!");
      continue;
    }
    if (campos.size() != kColunas) {
      Reportar(linha, "Linha " + numero + ": Registro inválido, quantidade de colunas \"" +
                          rtl::IntToStr(static_cast<int64_t>(campos.size())) +
                          "\" diferente do esperado \"" + rtl::IntToStr(kColunas) + "\"!");
      continue;
    }
    // Filled apart and appended whole: a line that does not convert leaves no record.
    TRUViIBPTaxRegistro r;
    r.NCM = rtl::Trim(campos[0]);
    r.Excecao = rtl::Trim(campos[1]);
    const std::string tipo = rtl::Trim(campos[2]);
    int tabela = 0;
    if (!rtl::TryStrToInt(tipo, tabela)) {
      Reportar(linha, "Linha " + rtl::IntToStr(i + 1) + ": '" + tipo +
                          "' is not a valid integer value");
      continue;
    }
    if (tabela < tabNCM || tabela > tabLST) {
      Reportar(linha, "Linha " + rtl::IntToStr(i + 1) + ": Tabela \"" + tipo +
                          "\" inválida, esperado 0 (NCM), 1 (NBS) ou 2 (LC 116)");
      continue;
    }
    r.Tabela = static_cast<TRUViIBPTaxTabela>(tabela);
    r.Descricao = rtl::Trim(campos[3]);
    r.FederalNacional = ibpt::LerNumero(campos[4]);
    r.FederalImportado = ibpt::LerNumero(campos[5]);
    r.Estadual = ibpt::LerNumero(campos[6]);
    r.Municipal = ibpt::LerNumero(campos[7]);
    itens_.Add(r);
  }
  return itens_.Count();
}

// --- Search -------------------------------------------------------------------------------

namespace {

bool CodigoConfere(const std::string& procurado, const std::string& codigo, bool parcial) {
  const std::string c = rtl::Trim(codigo);
  return parcial ? c.find(procurado) != std::string::npos : rtl::SameText(procurado, c);
}

}  // namespace

TRUViIBPTaxRegistro* TRUViIBPTax::Procurar(const std::string& ACodigo, const std::string& AEX,
                                           TRUViIBPTaxTabela ATabela, bool BuscaParcial) {
  if (itens_.Empty()) throw ERUViIBPTax("Tabela de itens ainda não foi aberta!");
  const std::string codigo = rtl::Trim(ACodigo);
  const std::string ex = rtl::Trim(AEX);
  for (int i = 0; i < itens_.Count(); ++i) {
    TRUViIBPTaxRegistro& r = itens_.Items(i);
    if (CodigoConfere(codigo, r.NCM, BuscaParcial) && rtl::SameText(ex, rtl::Trim(r.Excecao)) &&
        r.Tabela == ATabela)
      return &r;
  }
  return nullptr;
}

bool TRUViIBPTax::Procurar(const std::string& ACodigo, std::string& ex, std::string& descricao,
                           int& tabela, double& aliqFedNac, double& aliqFedImp,
                           double& aliqEstadual, double& aliqMunicipal, bool BuscaParcial) {
  if (itens_.Empty()) throw ERUViIBPTax("Tabela de itens ainda não foi aberta!");
  const std::string codigo = rtl::Trim(ACodigo);
  for (const TRUViIBPTaxRegistro& r : itens_) {
    if (!CodigoConfere(codigo, r.NCM, BuscaParcial)) continue;
    ex = r.Excecao;
    descricao = r.Descricao;
    tabela = r.Tabela;
    aliqFedNac = r.FederalNacional;
    aliqFedImp = r.FederalImportado;
    aliqEstadual = r.Estadual;
    aliqMunicipal = r.Municipal;
    return true;
  }
  return false;
}

// --- Exports ------------------------------------------------------------------------------

void TRUViIBPTax::GravarExportacao(const std::string& arquivo, const std::string& texto) const {
  if (rtl::Trim(texto).empty()) return;
  rtl::WriteFileBytes(arquivo, rtl::Utf8ToCp1252(texto));
}

std::string TRUViIBPTax::TextoDelimitado(const std::string& delimitador, bool quoted) const {
  std::string texto;
  for (const TRUViIBPTaxRegistro& r : itens_) {
    for (const std::string& campo : Campos(r))
      texto += (quoted ? "\"" + campo + "\"" : campo) + delimitador;
    texto += kCRLF;
  }
  return texto;
}

std::string TRUViIBPTax::TextoExportacao(TRUViIBPTaxExporta tipo) const {
  std::string texto;
  switch (tipo) {
    case exTXT:
      for (const TRUViIBPTaxRegistro& r : itens_) {
        texto += Largura(r.NCM, 10) + Largura(r.Excecao, 2) + Largura(rtl::IntToStr(r.Tabela), 1);
        for (double aliquota : {r.FederalNacional, r.FederalImportado, r.Estadual, r.Municipal})
          texto += Largura(Geral(aliquota * 100), 4, true, '0');
        texto += Largura(r.Descricao, 400) + kCRLF;
      }
      break;
    case exCSV:
      texto = TextoDelimitado(";", true);
      break;
    case exDSV:
      for (const TRUViIBPTaxRegistro& r : itens_) {
        std::string linha;
        for (const std::string& campo : Campos(r)) linha += (linha.empty() ? "\"" : ",\"") + campo + "\"";
        texto += linha + kCRLF;
      }
      break;
    case exXML: {
      texto = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><IBPTax>";
      static const char* const kTags[] = {"ncm",     "ex",     "tabela", "aliqFedNac",
                                          "aliqFedImp", "aliqEst", "aliqMun", "descricao"};
      for (const TRUViIBPTaxRegistro& r : itens_) {
        texto += "<imposto>";
        const std::vector<std::string> campos = Campos(r);
        for (size_t i = 0; i < campos.size(); ++i)
          texto += std::string("<") + kTags[i] + ">" + EscaparXml(campos[i]) + "</" + kTags[i] + ">";
        texto += "</imposto>";
      }
      texto += std::string("</IBPTax>") + kCRLF;
      break;
    }
    case exHTML: {
      for (const char* linha :
           {"<html>", "<head>", "    <title>Tabela Imposto no Cupom</title>",
            "    <style type=\"text/css\">", "        body{font-family: Arial;}",
            "        th{color:white; font-size:8pt; background-color: black;}",
            "        tr{font-size:8pt;}", "        tr:nth-child(2n+1) {background-color: #DCDCDC;}",
            "    </style>", "</head>", "<body>", "    <table>", "        <tr>",
            "          <th>NCM</th>", "          <th>Exceção</th>", "          <th>Tabela</th>",
            "          <th>Aliq. Federal Nacional</th>", "          <th>Aliq. Federal Importado</th>",
            "          <th>Aliq. Estadual</th>", "          <th>Aliq. Municipal</th>",
            "          <th>Descrição</th>", "        </tr>"})
        texto += std::string(linha) + kCRLF;
      for (const TRUViIBPTaxRegistro& r : itens_) {
        texto += std::string("<tr>") + kCRLF;
        // The rates as the machine's regional settings write numbers.
        for (const std::string& celula :
             {EscaparXml(r.NCM), EscaparXml(r.Excecao), rtl::IntToStr(r.Tabela),
              rtl::FloatToStr(r.FederalNacional), rtl::FloatToStr(r.FederalImportado),
              rtl::FloatToStr(r.Estadual), rtl::FloatToStr(r.Municipal), EscaparXml(r.Descricao)})
          texto += "<td>" + celula + "</td>" + kCRLF;
        texto += std::string("</tr>") + kCRLF;
      }
      texto += std::string("    </table>") + kCRLF + "</body>" + kCRLF + "</html>" + kCRLF + kCRLF;
      break;
    }
  }
  return texto;
}

void TRUViIBPTax::Exportar(const std::string& AArquivo, TRUViIBPTaxExporta ATipo) {
  if (itens_.Empty()) throw ERUViIBPTax("Tabela de itens ainda não foi aberta!");
  GravarExportacao(AArquivo, TextoExportacao(ATipo));
}

void TRUViIBPTax::Exportar(const std::string& AArquivo, const std::string& ADelimitador,
                           bool AQuoted) {
  if (itens_.Empty()) throw ERUViIBPTax("Tabela de itens ainda não foi aberta!");
  GravarExportacao(AArquivo, TextoDelimitado(ADelimitador, AQuoted));
}

}  // namespace tables
