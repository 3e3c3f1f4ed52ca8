#include "fiscal/gnre/guias_retorno.h"

#include "fiscal/core/dfe_util.h"
#include "fiscal/core/leitor.h"
#include "fiscal/core/lib_xml2_ext.h"
#include "fiscal/gnre/gnre.h"
#include "fiscal/gnre/ws/linha_v1_internal.h"
#include "fiscal/gnre/ws/lote_gnre.h"
#include "fiscal/gnre/xml/leitura_gnre.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/strings.h"

namespace gnre {

using leitura::Inteiro;
using leitura::Texto;
using leitura::Valor;

namespace {

constexpr const char* kCRLFGuiasRetorno = "\r\n";

// The date of a "YYYY-MM-DD" text in the short Brazilian form; "" when absent (never the
// zero date's 30/12/1899, which a guide would print as its deadline).
std::string DataCurta(dfe::TLeitor& l, const std::string& tag) {
  const rtl::TDateTime data = leitura::Data(l, tag);
  return data == 0 ? std::string() : rtl::FormatDateTime("dd/mm/yyyy", data);
}

// The city name of the IBGE code formed by the state's code and the municipality; `padrao`
// when none is found.
std::string NomeMunicipio(const std::string& uf, const std::string& municipio,
                          const std::string& padrao) {
  int64_t codigo = 0;
  if (!rtl::TryStrToInt64(rtl::IntToStr(dfe::BuscarCodigoUF(uf)) + rtl::Trim(municipio), codigo))
    codigo = 0;
  std::string nome;
  if (codigo > 0 && codigo <= 9999999) {
    std::string ufEncontrada;
    try {
      dfe::BuscarMunicipioPorCodigo(static_cast<int>(codigo), ufEncontrada, "", nome, false);
    } catch (const rtl::Exception&) {
      nome.clear();
    }
  }
  return nome.empty() ? padrao : nome;
}

}  // namespace

std::string DescricaoProdutoGNRE(int codigo) {
  switch (codigo) {
    case 18: return "Materiais de Construção, Acabamentos, Bricolagens ou Adornos";
    case 20: return "Peças, Partes, Componentes, Acessórios e demais produtos para Autopropulsados";
    case 33: return "Comércio Outros não especificados";
    case 34: return "Indústria não especificados";
    case 41: return "Ferramentas";
    case 64: return "Lubrificantes";
    case 69: return "Motocicletas e ciclomotores";
    case 84: return "ICMS Complementar Conv. 110/2007";
    case 89: return "Outros";
    case 90: return "Peças, Partes e Acessórios para Veículos Automotores";
  }
  return rtl::IntToStr(codigo);
}

TGuiasRetorno::TGuiasRetorno(TRUViGNRE& owner) : owner_(owner) {}
TGuiasRetorno::~TGuiasRetorno() = default;

TGuiaRetorno& TGuiasRetorno::Add() {
  itens_.push_back(std::make_unique<TGuiaRetorno>());
  return *itens_.back();
}

TGuiaRetorno& TGuiasRetorno::Insert(int index) {
  if (index < 0 || index > Count()) throw rtl::EArgumentOutOfRangeException();
  return **itens_.insert(itens_.begin() + index, std::make_unique<TGuiaRetorno>());
}

TGuiaRetorno& TGuiasRetorno::Items(int index) const {
  if (index < 0 || index >= Count()) throw rtl::EArgumentOutOfRangeException();
  return *itens_[static_cast<std::size_t>(index)];
}

bool TGuiasRetorno::LoadFromFile(const std::string& caminhoArquivo) {
  const std::string bytes = rtl::ReadFileBytes(caminhoArquivo);
  const std::string inicio = rtl::LowerCase(bytes.substr(0, 50));
  const std::size_t enc = inicio.find("encoding");
  const bool utf8 = enc != std::string::npos && inicio.find("utf-8", enc) != std::string::npos;
  return LoadFromString(utf8 ? bytes : rtl::DecodeAnsiFallback(bytes));
}

bool TGuiasRetorno::LoadFromString(const std::string& arquivo) {
  dfe::VerificarTamanhoXml(arquivo.size());
  std::string texto = arquivo;
  const std::string inicio = rtl::LowerCase(texto.substr(0, 50));
  const std::size_t enc = inicio.find("encoding");
  if (enc != std::string::npos && inicio.find("utf-8", enc) != std::string::npos) {
    const std::size_t p = texto.find("<?xml");
    const std::size_t q = texto.find("?>");
    if (p != std::string::npos && q != std::string::npos && q > p)
      texto = texto.substr(0, p) + texto.substr(q + 2);
  }
  if (texto.find("guia versao=\"2.00\"") != std::string::npos) {
    leitura::VerificarXmlExterno(texto);
    return LerRetornoXML(texto);
  }
  rtl::TStringList linhas;
  linhas.SetText(texto);
  return LerRetornoTXT(linhas);
}

bool TGuiasRetorno::LerRetornoTXT(const rtl::TStringList& linhas) {
  using namespace linha_v1;
  TInfoCabec cabec;
  bool lido = false;
  TGNRERetorno* atual = &Add().GNRE;
  bool usado = false;
  for (int i = 0; i < linhas.Count(); ++i) {
    const std::string linha = SemRecuo(linhas[i]);
    if (linha.empty()) continue;
    if (linha[0] == '0') {
      LerCabecalho(linha, cabec);
      if (!usado) atual->InfoCabec = cabec;
      lido = true;
      continue;
    }
    if (linha[0] == '2') {
      // A rejection names its guide by sequence number; its guide line comes first.
      const int sequencial = Inteiro(linha, 2, 4);
      for (int k = Count() - 1; k >= 0; --k) {
        if (Items(k).GNRE.SequencialGuia != sequencial) continue;
        AcrescentarMotivoRejeicao(Items(k).GNRE, Inteiro(linha, 36, 3), rtl::Trim(Parte(linha, 39, 355)));
        break;
      }
      continue;
    }
    if (linha[0] != '1') continue;
    // Each guide line is a returned guide of its own.
    if (usado) atual = &Add().GNRE;
    usado = true;
    lido = true;
    TGNRERetorno& g = *atual;
    g.InfoCabec = cabec;
    LerLinhaGuia(linha, g);
    switch (g.TipoDocEmitente) {
      case 1: g.DocEmitente = rtl::Trim(Parte(linha, 21, 11)); break;
      case 2: g.DocEmitente = rtl::Trim(Parte(linha, 18, 14)); break;
      case 3: g.DocEmitente = rtl::Trim(Parte(linha, 16, 16)); break;
      default: break;
    }
    switch (g.TipoDocDestinatario) {
      case 1: g.DocDestinatario = rtl::Trim(Parte(linha, 229, 11)); break;
      case 2: g.DocDestinatario = rtl::Trim(Parte(linha, 226, 14)); break;
      case 3: g.DocDestinatario = rtl::Trim(Parte(linha, 224, 16)); break;
      default: break;
    }
    g.MunicipioEmitenteNome = g.MunicipioEmitente;
    g.MunicipioDestinatarioNome = g.MunicipioDestinatario;
    // The total the printed guide shows: what the line itself charges.
    g.valorGNRE = g.ValorPrincipal + g.AtualizacaoMonetaria + g.Juros + g.Multa;
  }
  return lido;
}

bool TGuiasRetorno::LerRetornoXML(const std::string& xmlEntrada) {
  const std::string xml = rtl::StringReplace(xmlEntrada, "ns1:", "", rtl::rfReplaceAll);
  dfe::TLeitor l;
  l.SetArquivo(xml);
  std::size_t inicioAnterior = std::string::npos;
  for (int n = 1;; ++n) {
    // The n-th guide as the level-1 extraction takes it: a stored returned guide wraps the
    // service's guia in an outer guia with attributes, and yields the inner one.
    const std::size_t fim = [&] {
      std::size_t p = 0;
      for (int k = 0; k < n; ++k) {
        p = xml.find("</guia>", p);
        if (p == std::string::npos) return p;
        p += 7;
      }
      return p;
    }();
    if (fim == std::string::npos) break;
    const std::string corte = xml.substr(0, fim);
    std::size_t ini = corte.rfind("<guia>");
    if (ini == std::string::npos) ini = corte.rfind("<guia ");
    if (ini == std::string::npos) break;
    // The outer element of a stored guide ends after the inner one: the same start again.
    if (ini == inicioAnterior) continue;
    inicioAnterior = ini;
    const std::string guia = corte.substr(ini);
    TGNRERetorno& g = Add().GNRE;
    l.SetArquivo(guia);
    l.SetGrupo(guia);
    g.SituacaoGuia = Texto(l, "situacaoGuia");
    g.UFFavorecida = Texto(l, "ufFavorecida");
    g.tipoGnre = Texto(l, "tipoGnre");
    g.valorGNRE = Valor(l, "valorGNRE");
    g.DataLimitePagamento = DataCurta(l, "dataLimitePagamento");
    g.IdentificadorGuia = rtl::IntToStr(Inteiro(l, "identificadorGuia"));
    g.NumeroControle = Texto(l, "nossoNumero");
    g.RepresentacaoNumerica = Texto(l, "linhaDigitavel");
    g.CodigoBarras = Texto(l, "codigoBarras");
    g.qrcodePayload = Texto(l, "qrcodePayload");

    if (!l.rExtrai(1, "contribuinteEmitente").empty()) {
      g.DocEmitente = Texto(l, "CNPJ");
      if (g.DocEmitente.empty()) g.DocEmitente = Texto(l, "CPF");
      if (g.DocEmitente.empty()) g.DocEmitente = Texto(l, "IE");
      g.RazaoSocialEmitente = Texto(l, "razaoSocial");
      g.EnderecoEmitente = Texto(l, "endereco");
      g.MunicipioEmitente = Texto(l, "municipio");
      g.UFEmitente = Texto(l, "uf");
      g.CEPEmitente = Texto(l, "cep");
      g.TelefoneEmitente = Texto(l, "telefone");
      g.MunicipioEmitenteNome = NomeMunicipio(g.UFEmitente, g.MunicipioEmitente, g.MunicipioEmitente);
      g.TipoDocEmitente = g.DocEmitente.size() == 11 ? 1 : g.DocEmitente.size() == 14 ? 2 : 3;
    }
    if (!l.rExtrai(1, "informacoesComplementares").empty()) {
      for (int k = 1; !l.rExtrai(2, "informacao", "", k).empty(); ++k)
        g.InfoComplementares += Texto(l, "informacao") + kCRLFGuiasRetorno;
    }
    if (!l.rExtrai(1, "dadosPagamento").empty()) {
      g.dadosPagamento.data = leitura::DataHora(l, "data");
      g.dadosPagamento.autenticacao = Texto(l, "autenticacao");
      g.dadosPagamento.banco = Texto(l, "banco");
      g.dadosPagamento.agencia = Texto(l, "agencia");
      g.dadosPagamento.txId = Texto(l, "txId");
      g.dadosPagamento.e2eId = Texto(l, "e2eId");
      g.dadosPagamento.pspPagador = Texto(l, "pspPagador");
    }
    if (!l.rExtrai(1, "motivosRejeicao").empty()) {
      for (int k = 1; !l.rExtrai(2, "motivo", "", k).empty(); ++k)
        AcrescentarMotivoRejeicao(g, Inteiro(l, "codigo"), Texto(l, "descricao"));
    }
    if (!l.rExtrai(1, "itensGNRE").empty() && !l.rExtrai(2, "item").empty()) {
      g.CodReceita = Inteiro(l, "receita");
      g.DataVencimento = DataCurta(l, "dataVencimento");
      g.NumDocOrigem = Texto(l, "documentoOrigem");
      g.Convenio = Texto(l, "convenio");
      if (g.NumDocOrigem.size() == 44) g.NumDocOrigem = rtl::IntToStr(dfe::NumeroDaChave(g.NumDocOrigem));
      int produto = 0;
      const std::string textoProduto = Texto(l, "produto");
      if (!textoProduto.empty()) {
        rtl::TryStrToInt(textoProduto, produto);
        g.Produto = DescricaoProdutoGNRE(produto);
      }
      if (!l.rExtrai(3, "referencia").empty()) {
        g.PeriodoReferencia = Texto(l, "periodo");
        g.MesAnoReferencia = Texto(l, "mes") + Texto(l, "ano");
      }
      for (int v = 1; !l.rExtrai(3, "valor", "", v).empty(); ++v) {
        const std::string tipo = l.rAtributo("tipo", "valor");
        rtl::Currency* destino = leitura::DestinoDoValor(
            tipo, {&g.ValorPrincICMS, &g.ValorFECP, &g.ValorICMS, &g.ValorFCP, &g.Multa,
                      &g.MultaFCP, &g.Juros, &g.JurosFCP, &g.AtualizacaoMonetaria,
                      &g.AtualizacaoMonetariaFCP});
        if (destino != nullptr) *destino = Valor(l, "valor");
      }
      g.ValorPrincipal = g.ValorPrincICMS + g.ValorFECP;
      if (g.ValorPrincipal == rtl::Currency()) g.ValorPrincipal = g.ValorICMS;
      if (!l.rExtrai(3, "contribuinteDestinatario").empty()) {
        g.DocDestinatario = Texto(l, "CNPJ");
        if (g.DocDestinatario.empty()) g.DocDestinatario = Texto(l, "CPF");
        g.MunicipioDestinatario = Texto(l, "municipio");
        g.MunicipioDestinatarioNome =
            NomeMunicipio(g.UFFavorecida, g.MunicipioDestinatario, g.MunicipioDestinatario);
        g.TipoDocDestinatario = g.DocDestinatario.size() == 14 ? 2 : 1;
      }
      if (!l.rExtrai(3, "camposExtras").empty()) {
        for (int k = 1; !l.rExtrai(4, "campoExtra", "", k).empty(); ++k) {
          const std::string valor = Texto(l, "valor");
          if (g.InfoComplementares.find(valor) == std::string::npos)
            g.InfoComplementares += kCRLFGuiasRetorno + valor;
        }
      }
    }
  }
  return true;
}

void AcrescentarMotivoRejeicao(TGNRERetorno& guia, int codigo, const std::string& descricao) {
  std::string motivo = codigo != 0 ? rtl::IntToStr(codigo) : std::string();
  if (!descricao.empty()) motivo += (motivo.empty() ? "" : " - ") + descricao;
  if (motivo.empty()) return;
  guia.MotivosRejeicao += (guia.MotivosRejeicao.empty() ? "" : "; ") + motivo;
}

std::string MotivoGuiaNaoAutorizada(const TGNRERetorno& g) {
  const std::string situacao = rtl::Trim(g.SituacaoGuia);
  const std::string barras = rtl::OnlyNumber(g.CodigoBarras);
  const bool semBarras = barras.size() != 44 || barras.find_first_not_of('0') == std::string::npos;
  if ((situacao.empty() || situacao == "0") && g.MotivosRejeicao.empty() && !semBarras) return "";
  const std::string id = rtl::Trim(g.IdentificadorGuia);
  std::string motivo = "Guia " + (id.empty() || id == "0" ? rtl::IntToStr(g.SequencialGuia) : id) +
                       " não autorizada pelo portal GNRE: ";
  if (!g.MotivosRejeicao.empty())
    motivo += g.MotivosRejeicao;
  else if (!situacao.empty() && situacao != "0")
    motivo += "situação " + situacao;
  else
    motivo += "sem código de barras";
  return motivo;
}

void TGuiasRetorno::Imprimir() {
  if (owner_.GNREGuia() == nullptr) throw rtl::Exception("Componente GNREGuia não associado.");
  owner_.GNREGuia()->ImprimirGuia();
}

void TGuiasRetorno::ImprimirPDF() {
  if (owner_.GNREGuia() == nullptr) throw rtl::Exception("Componente GNREGuia não associado.");
  owner_.GNREGuia()->ImprimirGuiaPDF();
}

void TGuiasRetorno::Imprimir(const TGuiaRetorno& guia) {
  if (owner_.GNREGuia() == nullptr) throw rtl::Exception("Componente GNREGuia não associado.");
  owner_.GNREGuia()->ImprimirGuia(&guia.GNRE);
}

void TGuiasRetorno::ImprimirPDF(const TGuiaRetorno& guia) {
  if (owner_.GNREGuia() == nullptr) throw rtl::Exception("Componente GNREGuia não associado.");
  owner_.GNREGuia()->ImprimirGuiaPDF(&guia.GNRE);
}

}  // namespace gnre
