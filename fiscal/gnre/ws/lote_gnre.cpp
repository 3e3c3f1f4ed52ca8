#include "fiscal/gnre/ws/lote_gnre.h"

#include "fiscal/gnre/ws/linha_v1_internal.h"

#include "fiscal/core/conversao.h"
#include "fiscal/core/gerador.h"
#include "fiscal/core/leitor.h"
#include "fiscal/core/leitor_arvore.h"
#include "fiscal/core/xml_entrada.h"
#include "fiscal/gnre/conversao_gnre.h"
#include "fiscal/gnre/xml/leitura_gnre.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/strings.h"

namespace gnre {

using leitura::Inteiro;
using leitura::Texto;
using leitura::Valor;

namespace {

constexpr const char* kCRLFResultado = "\r\n";

dfe::TRUViTipoAmbiente Ambiente(const std::string& texto) {
  return texto == "2" ? dfe::taHomologacao : dfe::taProducao;
}

}  // namespace

namespace linha_v1 {

namespace {

// The byte where character `n` (from 0) of a UTF-8 text starts; the size past its end.
std::size_t ByteDoCaractere(const std::string& texto, std::size_t n, std::size_t de = 0) {
  std::size_t b = de;
  for (; b < texto.size() && n > 0; --n)
    do ++b;
    while (b < texto.size() && (static_cast<unsigned char>(texto[b]) & 0xC0) == 0x80);
  return b;
}

}  // namespace

std::string Parte(const std::string& linha, int inicio, int tamanho) {
  // Positions count characters: a name with accents holds more bytes than positions.
  const std::size_t p = ByteDoCaractere(linha, static_cast<std::size_t>(inicio - 1));
  if (p >= linha.size()) return "";
  const std::size_t q = ByteDoCaractere(linha, static_cast<std::size_t>(tamanho), p);
  return linha.substr(p, q - p);
}

int Inteiro(const std::string& linha, int inicio, int tamanho) {
  return leitura::InteiroEstrito(Parte(linha, inicio, tamanho));
}

rtl::Currency Centavos(const std::string& linha, int inicio, int tamanho) {
  const std::string parte = rtl::Trim(Parte(linha, inicio, tamanho));
  int64_t centavos = 0;
  if (!rtl::TryStrToInt64(parte, centavos))
    throw rtl::EConvertError("'" + parte + "' is not a valid integer value");
  return rtl::Currency::FromRaw(centavos * 100);
}

std::string SemRecuo(const std::string& linha) {
  std::size_t p = 0;
  while (p < linha.size() && (linha[p] == ' ' || linha[p] == '\t')) ++p;
  return linha.substr(p);
}

void LerCabecalho(const std::string& linha, TInfoCabec& c) {
  c.TipoIdentificadoSolicitante = Inteiro(linha, 2, 1);
  c.IdentificadorSolicitante = rtl::Trim(Parte(linha, 3, 14));
  c.NumeroProtocoloLote = rtl::Trim(Parte(linha, 17, 10));
  c.Ambiente = Inteiro(linha, 27, 1);
}

}  // namespace linha_v1

// --- Batch answer --------------------------------------------------------------------------

TTretLote_GNRE::TTretLote_GNRE() : leitor_(std::make_unique<dfe::TLeitor>()) {}
TTretLote_GNRE::~TTretLote_GNRE() = default;

bool TTretLote_GNRE::LerXml() {
  dfe::TLeitor& l = *leitor_;
  try {
    l.SetGrupo(l.Arquivo());
    if (l.rExtrai(1, "ns1:TRetLote_GNRE").empty()) return false;
    Ambiente = gnre::Ambiente(Texto(l, "ns1:Ambiente"));
    if (!l.rExtrai(2, "ns1:situacaoRecepcao").empty()) {
      codigo = Inteiro(l, "ns1:codigo");
      descricao = Texto(l, "ns1:descricao");
    }
    if (!l.rExtrai(2, "ns1:recibo").empty()) {
      numero = Texto(l, "ns1:numero");
      dataHoraRecibo = leitura::DataHora(l, "ns1:dataHoraRecibo");
      tempoEstimadoProc = Inteiro(l, "ns1:tempoEstimadoProc");
    }
    return true;
  } catch (const rtl::Exception&) {
    return false;
  }
}

// --- Batch-result request ----------------------------------------------------------------

TConsResLoteGNRE::TConsResLoteGNRE() : gerador_(std::make_unique<dfe::TGerador>()) {}
TConsResLoteGNRE::~TConsResLoteGNRE() = default;

bool TConsResLoteGNRE::GerarXML() {
  dfe::TGerador& g = *gerador_;
  g.SetArquivoFormatoXML("");
  g.wGrupo(std::string("TConsLote_GNRE xmlns=\"") + kNamespaceGNRE + "\"");
  g.wCampo(dfe::tcStr, "", "ambiente", 1, 1, 1, dfe::TpAmbToStr(ambiente),
           "Identificação do Ambiente");
  g.wCampo(dfe::tcNumStr, "", "numeroRecibo", 10, 14, 1, numeroRecibo, "Numero do recibo");
  if (IncluirPDFGuias) g.wCampo(dfe::tcStr, "", "incluirPDFGuias", 1, 1, 1, "S");
  g.wGrupo("/TConsLote_GNRE");
  return g.ListaDeAlertas().Count() == 0;
}

// --- Batch result ------------------------------------------------------------------------

TTResultLote_GNRE::TTResultLote_GNRE() : leitor_(std::make_unique<dfe::TLeitorArvore>()) {}
TTResultLote_GNRE::~TTResultLote_GNRE() = default;

namespace {

// Whether an element in the subtree of `raiz` (itself included) holds versao="2.00".
bool TemVersao2(const _xmlNode* raiz) {
  for (const _xmlNode* n = raiz; n != nullptr; n = dfe::TLeitorArvore::Proximo(n, raiz, true))
    if (dfe::TLeitorArvore::Atributo(n, "versao") == "2.00") return true;
  return false;
}

// The text without the portal's "ns1:" prefixes, as the guides' XML keeps them.
std::string SemPrefixoNs1(const std::string& texto) {
  std::string_view resto = texto;
  std::size_t p = resto.find("ns1:");
  if (p == std::string_view::npos) return texto;
  std::string limpo;
  limpo.reserve(texto.size());
  for (; p != std::string_view::npos; p = resto.find("ns1:")) {
    limpo.append(resto.substr(0, p));
    resto.remove_prefix(p + 4);
  }
  limpo.append(resto);
  return limpo;
}

}  // namespace

bool TTResultLote_GNRE::LerXml() {
  dfe::TLeitorArvore& l = *leitor_;
  // The portal's prefix is read as if the text did not hold it.
  l.SetPrefixoIgnorado("ns1");
  l.Carregar();
  const _xmlNode* resposta = l.rExtrai(1, "TResultLote_GNRE");
  if (resposta == nullptr) return false;
  ambiente = gnre::Ambiente(Texto(l, "ambiente"));
  numeroRecibo = Texto(l, "numeroRecibo");
  const bool v2 = TemVersao2(resposta);
  if (!v2) resultado = Texto(l, "resultado");
  if (l.rExtrai(2, "situacaoProcess")) {
    codigo = Inteiro(l, "codigo");
    descricao = Texto(l, "descricao");
  }
  return v2 ? Ler_Versao_2() : Ler_Versao_1();
}

bool TTResultLote_GNRE::Ler_Versao_1() {
  using namespace linha_v1;
  rtl::TStringList linhas;
  linhas.SetText(resultado);
  bool temLinhas = false, lidas = false;
  for (int i = 0; i < linhas.Count(); ++i) {
    const std::string linha = SemRecuo(linhas[i]);
    if (rtl::Trim(linha).empty()) continue;
    temLinhas = true;
    lidas = lidas || linha[0] == '1' || linha[0] == '2';
    switch (linha[0]) {
      case '0':
        LerCabecalho(linha, resInfoCabec);
        break;
      case '1': {
        // Each guide line is a guide of its own.
        TGuiaCollectionItem& g = resGuia.New();
        g.TXT = linha;
        g.Versao = ve100;
        LerLinhaGuia(linha, g);
        g.DocEmitente = rtl::Trim(Parte(linha, 16, 16));
        g.DocDestinatario = rtl::Trim(Parte(linha, 224, 16));
        break;
      }
      case '2': {
        TRejeicaoGuiaCollectionItem& r = resRejeicaoGuia.New();
        r.Identificador = Inteiro(linha, 1, 1);
        r.SequencialGuia = Inteiro(linha, 2, 4);
        r.NomeCampo = Parte(linha, 6, 30);
        r.CodMotivoRejeicao = Inteiro(linha, 36, 3);
        r.DescMotivoRejeicao = Parte(linha, 39, 355);
        break;
      }
      default:
        break;
    }
  }
  // A result whose lines yield no guide and no rejection was not understood.
  return lidas || !temLinhas;
}

bool TTResultLote_GNRE::Ler_Versao_2() {
  dfe::TLeitorArvore& l = *leitor_;
  if (l.rExtrai(2, "resultado") == nullptr) return false;
  pdfGuias = Texto(l, "pdfGuias");
  // Each guide's XML is its text, cut in one pass over the text without the prefixes: from
  // its start tag to the next "</guia>".
  const std::string texto = SemPrefixoNs1(l.Arquivo());
  std::size_t corte = dfe::InicioDeTag(texto, "resultado");
  for (int g = 1;; ++g) {
    if (l.rExtrai(3, "guia", g) == nullptr) break;
    std::string guia;
    const std::size_t fim = corte == std::string::npos ? corte : texto.find("</guia>", corte);
    if (fim != std::string::npos) {
      const std::size_t inicio = dfe::InicioDeTag(std::string_view(texto).substr(0, fim), "guia", corte);
      if (inicio != std::string::npos) guia = rtl::TrimRight(texto.substr(inicio, fim + 7 - inicio));
      corte = fim + 7;
    }
    TGuiaCollectionItem& item = resGuia.New();
    item.XML = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><guia versao=\"2.00\" xmlns=\"") +
               kNamespaceGNRE + "\">" + guia + "</guia>";
    item.Versao = ve200;
    item.SequencialGuia = g;
    item.SituacaoGuia = Texto(l, "situacaoGuia");
    item.UFFavorecida = Texto(l, "ufFavorecida");
    item.tipoGnre = Texto(l, "tipoGnre");
    item.ValorPrincipal = Valor(l, "valorGNRE");
    item.DataLimitePagamento = Texto(l, "dataLimitePagamento");
    item.IdentificadorGuia = rtl::IntToStr(Inteiro(l, "identificadorGuia"));
    item.NumeroControle = Texto(l, "nossoNumero");
    item.RepresentacaoNumerica = Texto(l, "linhaDigitavel");
    item.CodigoBarras = Texto(l, "codigoBarras");
    item.qrcodePayload = Texto(l, "qrcodePayload");

    if (l.rExtrai(4, "contribuinteEmitente")) {
      item.DocEmitente = Texto(l, "CNPJ");
      item.TipoDocEmitente = 2;
      item.RazaoSocialEmitente = Texto(l, "razaoSocial");
      item.EnderecoEmitente = Texto(l, "endereco");
      item.MunicipioEmitente = Texto(l, "municipio");
      item.UFEmitente = Texto(l, "uf");
      item.CEPEmitente = Texto(l, "cep");
      item.TelefoneEmitente = Texto(l, "telefone");
      if (item.DocEmitente.empty()) {
        item.DocEmitente = Texto(l, "CPF");
        item.TipoDocEmitente = 1;
      }
    }
    if (l.rExtrai(4, "itensGNRE")) {
      for (int k = 1; l.rExtrai(5, "item", k); ++k) {
        item.CodReceita = Inteiro(l, "receita");
        item.DataVencimento = Texto(l, "dataVencimento");
        item.Produto = Texto(l, "produto");
        item.Convenio = Texto(l, "convenio");
        for (int d = 1; l.rExtrai(6, "documentoOrigem", d); ++d) {
          int tipo = 0;
          rtl::TryStrToInt(rtl::Trim(l.rAtributo("tipo")), tipo);
          if (tipo == 10 || tipo == 22 || tipo == 24) item.NumDocOrigem = Texto(l, "documentoOrigem");
          l.rExtrai(5, "item", k);
        }
        if (l.rExtrai(6, "contribuinteDestinatario")) {
          item.MunicipioDestinatario = Texto(l, "municipio");
          item.DocDestinatario = Texto(l, "CNPJ");
          item.TipoDocDestinatario = 2;
          if (item.DocDestinatario.empty()) {
            item.DocDestinatario = Texto(l, "CPF");
            item.TipoDocDestinatario = 1;
          }
        }
        l.rExtrai(5, "item", k);
        if (l.rExtrai(6, "referencia")) {
          item.PeriodoReferencia = Texto(l, "periodo");
          item.MesAnoReferencia = Texto(l, "mes") + Texto(l, "ano");
          item.Parcela = Inteiro(l, "parcela");
        }
        l.rExtrai(5, "item", k);
        for (int v = 1; l.rExtrai(6, "valor", v); ++v) {
          const std::string tipo = l.rAtributo("tipo");
          rtl::Currency* destino = leitura::DestinoDoValor(
              tipo, {&item.ValorPrincipal, &item.ValorFECP, &item.ValorICMS, &item.ValorFCP,
                        &item.Multa, &item.MultaFCP, &item.Juros, &item.JurosFCP,
                        &item.AtualizacaoMonetaria, &item.AtualizacaoMonetariaFCP});
          if (destino != nullptr) *destino = Valor(l, "valor");
          l.rExtrai(5, "item", k);
        }
        l.rExtrai(4, "itensGNRE");
      }
    }
    l.rExtrai(3, "guia", g);
    if (l.rExtrai(4, "motivosRejeicao")) {
      for (int r = 1; l.rExtrai(5, "motivo", r); ++r) {
        TRejeicaoGuiaCollectionItem& rej = resRejeicaoGuia.New();
        rej.SequencialGuia = g;
        rej.CodMotivoRejeicao = Inteiro(l, "codigo");
        rej.DescMotivoRejeicao = Texto(l, "descricao");
        rej.NomeCampo = Texto(l, "campo");
      }
    }
    l.rExtrai(3, "guia", g);
    // Up to three lines, each kept.
    if (l.rExtrai(4, "informacoesComplementares")) {
      for (int k = 1; l.rExtrai(5, "informacao", k); ++k)
        item.InfoComplementares += (k > 1 ? kCRLFResultado : "") + Texto(l, "informacao");
    }
    l.rExtrai(3, "guia", g);
    if (l.rExtrai(4, "dadosPagamento")) {
      item.dadosPagamento.data = leitura::DataHora(l, "data");
      item.dadosPagamento.autenticacao = Texto(l, "autenticacao");
      item.dadosPagamento.banco = Texto(l, "banco");
      item.dadosPagamento.agencia = Texto(l, "agencia");
      item.dadosPagamento.txId = Texto(l, "txId");
      item.dadosPagamento.e2eId = Texto(l, "e2eId");
      item.dadosPagamento.pspPagador = Texto(l, "pspPagador");
    }
    l.rExtrai(2, "resultado");
  }
  return true;
}

}  // namespace gnre
