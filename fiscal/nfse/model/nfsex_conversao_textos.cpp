// Display texts and the text utilities of the NFS-e conversion unit.
#include <iterator>
#include <string_view>

#include "fiscal/nfse/model/nfsex_conversao.h"
#include "fiscal/nfse/model/nfsex_conversao_internal.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/strings.h"

namespace nfse {

namespace {

using detail::TextoDe;

QV_NFSE_TEXTOS(kMetodoDescricao, tmObterDANFSE, "Recepcionar Lote Assíncrono",
               "Consultar a Situacao", "Consultar o Lote de Rps", "Consultar NFSe Por Rps",
               "Consultar NFSe", "Consultar NFSe Por Faixa", "Consultar NFSe Serviço Prestado",
               "Consultar NFSe Serviço Tomado", "Cancelar NFSe", "Gerar NFSe",
               "Gerar Lote de RPS", "Recepcionar Lote Síncrono", "Substituir NFSe",
               "Abrir Sessão", "Fechar Sessão", "Teste", "Todos", "Gerar Token",
               "Enviar Evento", "Consultar Evento", "Consultar DFe", "Consultar Parâmetros",
               "Consultar Sequencia de Rps", "Consultar Link da NFSe",
               "Consultar NFSe Por Chave", "Obter DANFSE");
QV_NFSE_TEXTOS(kModoEnvioDescricao, meTeste, "Automatico", "Enviar Lote Assíncrono",
               "Enviar Lote Síncrono", "Gerar NFSe", "Teste de Envio de Lote");
QV_NFSE_TEXTOS(kOptanteSNDescricao, osnOptanteMEEPP, "Não", "MEI", "ME/EPP");
QV_NFSE_TEXTOS(kAmbGerDescricao, agSistemaNacional, "Prefeitura", "Sistema Nacional");
QV_NFSE_TEXTOS(kFinNFSeDescricao, fnfsDebito, "Regular", "Crédito", "Débito");
// trVazio, the last value, shows "-" (below).
QV_NFSE_TEXTOS(kTpRetPisCofinsDescricao, trPisCsllRetidoCofinsNaoRetido,
               "PIS/COFINS/CSLL Não Retidos", "PIS/COFINS Retidos", "PIS/COFINS Não Retidos",
               "PIS/COFINS/CSLL Retidos", "PIS/COFINS Retidos, CSLL Não Retido",
               "PIS Retido, COFINS/CSLL Não Retido", "COFINS Retido, PIS/CSLL Não Retido",
               "PIS Não Retido, COFINS/CSLL Retidos", "PIS/COFINS Não Retidos, CSLL Retido",
               "COFINS Não Retido, PIS/CSLL Retidos");
// teNenhum has no text.
QV_NFSE_TEXTOS(kTpEventoDescricao, teDesbloqueioPorOficio, "Cancelamento de NFS-e",
               "Cancelamento de NFS-e por Substituição",
               "Solicitação de Análise Fiscal para Cancelamento de NFS-e",
               "Cancelamento de NFS-e Deferido por Análise Fiscal",
               "Cancelamento de NFS-e Indeferido por Análise Fiscal",
               "Manifestação de NFS-e - Confirmação do Prestador",
               "Manifestação de NFS-e - Confirmação do Tomador",
               "Manifestação de NFS-e - Confirmação do Intermediário", "Confirmação Tácita",
               "Manifestação de NFS-e - Rejeição do Prestador",
               "Manifestação de NFS-e - Rejeição do Tomador",
               "Manifestação de NFS-e - Rejeição do Intermediário", "Anulação da Rejeição",
               "Cancelamento de NFS-e por Ofício", "Bloqueio de NFS-e por Ofício",
               "Desbloqueio de NFS-e por Ofício");

// UTF-16 text (after its byte-order mark) as UTF-8; a lone surrogate becomes U+FFFD and an
// odd last byte is dropped.
std::string Utf16ParaUtf8(std::string_view bytes, bool bigEndian) {
  std::string out;
  out.reserve(bytes.size());
  const auto unidade = [&](std::size_t i) {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    return static_cast<char32_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
  };
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    char32_t u = unidade(i);
    if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
      const char32_t baixa = unidade(i + 2);
      if (baixa >= 0xDC00 && baixa <= 0xDFFF) {
        u = 0x10000 + ((u - 0xD800) << 10) + (baixa - 0xDC00);
        i += 2;
      } else {
        u = 0xFFFD;
      }
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      u = 0xFFFD;
    }
    rtl::AppendUtf8(out, u);
  }
  return out;
}

// The file's text by its byte-order mark: UTF-8, UTF-16 LE or BE; without one, valid UTF-8
// as it is and anything else as Windows-1252.
std::string TextoDoArquivo(const std::string& bytes) {
  const std::string_view b(bytes);
  if (b.starts_with("\xEF\xBB\xBF")) return rtl::DecodeAnsiFallback(b.substr(3));
  if (b.starts_with("\xFF\xFE")) return Utf16ParaUtf8(b.substr(2), false);
  if (b.starts_with("\xFE\xFF")) return Utf16ParaUtf8(b.substr(2), true);
  return rtl::DecodeAnsiFallback(b);
}

// A number as `largura` digits: zero-padded, or its leftmost digits when longer.
std::string DigitosConversaoTextos(int64_t n, int largura) {
  return rtl::PadLeft(rtl::IntToStr(n), largura, '0');
}

// Positions in ObterConteudoTag are 1-based, as rtl::Pos and rtl::Copy count.
std::string ConteudoTagComPrefixo(const std::string& xml, const std::string& tag, bool inteiro) {
  const int doisPontos = rtl::Pos(":" + tag, xml);
  if (doisPontos <= 1) return "";
  int inicioPrefixo = doisPontos - 1;
  while (inicioPrefixo > 1 && xml[static_cast<std::size_t>(inicioPrefixo - 2)] != '<')
    --inicioPrefixo;
  if (xml[static_cast<std::size_t>(inicioPrefixo - 1)] == '<') ++inicioPrefixo;
  const std::string nome =
      rtl::AnsiLowerCase(rtl::Copy(xml, inicioPrefixo, doisPontos - inicioPrefixo) + ":" + tag);
  // Folding keeps byte lengths, so positions found in the folded text hold in the XML.
  const std::string baixo = rtl::AnsiLowerCase(xml);

  int abertura = 0;
  for (int p = rtl::Pos("<" + nome, baixo); p > 0; p = rtl::Pos("<" + nome, baixo, p + 1)) {
    const std::size_t depois = static_cast<std::size_t>(p) + nome.size();  // 0-based
    if (depois < baixo.size() && (baixo[depois] == ' ' || baixo[depois] == '>')) {
      abertura = p;
      break;
    }
  }
  if (abertura == 0) return "";
  const int tamanho = static_cast<int>(nome.size());
  if (inteiro) {
    const int fim = rtl::Pos("/" + nome, baixo) + tamanho + 3;
    return rtl::Copy(xml, abertura, fim - abertura - 1);
  }
  const int maior = rtl::Pos(">", baixo, abertura);
  const int fim = rtl::Pos("/" + nome + ">", baixo);
  if (maior == 0 || fim == 0) return "";
  return rtl::Copy(xml, maior + 1, fim - 1 - (maior + 1));
}

}  // namespace

std::string MetodoDescricao(TMetodo v) { return TextoDe(kMetodoDescricao, v); }
std::string ModoEnvioDescricao(TmodoEnvio v) { return TextoDe(kModoEnvioDescricao, v); }
std::string OptanteSNDescricao(TOptanteSN v) { return TextoDe(kOptanteSNDescricao, v); }
std::string ambGerDescricao(TambGer v) { return TextoDe(kAmbGerDescricao, v); }
std::string tpEventoDescricao(TtpEvento v) { return TextoDe(kTpEventoDescricao, v); }
std::string finNFSeDescricao(TfinNFSe v) { return TextoDe(kFinNFSeDescricao, v); }

std::string tpRetPisCofinsDescricao(TtpRetPisCofins v) {
  const std::string texto = TextoDe(kTpRetPisCofinsDescricao, v);
  return texto.empty() ? "-" : texto;
}

std::string cStatDescricao(int cStat) {
  switch (cStat) {
    case 100: return "NFS-e Gerada";
    case 101: return "NFS-e de Substituição Gerada";
    case 102: return "NFS-e de Decisão Judicial";
    case 103: return "NFS-e Avulsa";
    default: return rtl::IntToStr(cStat);
  }
}

std::string ObterDescricaoServicoTxt(const std::string& codigo) {
  return ObterDescricaoServicoTxt(codigo,
                                  rtl::IncludeTrailingPathDelimiter(rtl::ProgramPath()) +
                                      "TabServicos.txt");
}

std::string ObterDescricaoServicoTxt(const std::string& codigo, const std::string& arquivo) {
  if (codigo.empty() || !rtl::FileExists(arquivo)) return "";
  rtl::TStringList linhas;
  linhas.SetText(TextoDoArquivo(rtl::ReadFileBytes(arquivo)));
  for (const std::string& linha : linhas) {
    if (linha.find(codigo) == std::string::npos) continue;
    const std::string descricao = rtl::Trim(rtl::StringReplace(linha, codigo, "", 0));
    if (!descricao.empty()) return descricao;
  }
  return "";
}

std::string GerarNomeLongoNFSe(int codUF, rtl::TDateTime dataEmissao, const std::string& cnpj,
                               int modelo, int64_t numero) {
  return DigitosConversaoTextos(codUF, 2) + rtl::FormatDateTime("yymm", dataEmissao) + cnpj +
         DigitosConversaoTextos(modelo, 2) + DigitosConversaoTextos(numero, 15);
}

std::string ObterConteudoTag(const std::string& xml, const std::string& tag, bool inteiro,
                             bool tentarComPrefixo) {
  const int tamanho = static_cast<int>(tag.size());
  const int abertura = rtl::Pos("<" + tag, xml);
  if (abertura > 0) {
    if (inteiro) {
      // Without a closing the end counts from position 0: a short piece or nothing, as
      // callers expect either an element or "".
      const int fim = rtl::Pos("/" + tag, xml) + tamanho + 3;
      return rtl::Copy(xml, abertura, fim - abertura - 1);
    }
    const int maior = rtl::Pos(">", xml, abertura);
    const int fim = rtl::Pos("/" + tag + ">", xml);
    if (maior > 0 && fim > 0) return rtl::Copy(xml, maior + 1, fim - 1 - (maior + 1));
  }
  if (!tentarComPrefixo) return "";
  return ConteudoTagComPrefixo(xml, tag, inteiro);
}

}  // namespace nfse
