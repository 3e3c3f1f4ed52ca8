// The identification group ide and its referenced documents NFref.
#include "fiscal/nfe/xml/nfe_xml_writer.h"

#include <string>

#include "fiscal/core/dfe_util.h"
#include "fiscal/nfe/xml/nfe_xml_writer_internal.h"
#include "platform/rtl/strings.h"

namespace nfe {

using dfe::tcDat;
using dfe::tcEsp;
using dfe::tcHor;
using dfe::tcInt;
using dfe::tcNumStr;
using dfe::tcStr;

namespace {

constexpr const char* kConteudoInvalido = "Conteúdo inválido";
constexpr const char* kDescUF = "Código IBGE da UF";
constexpr const char* kDescModelo = "Modelo do Documento Fiscal";
constexpr const char* kDescSerie = "Série do Documento Fiscal";
constexpr const char* kDescNumero = "Numero do Documento Fiscal";
constexpr const char* kDescDataEmissao = "Data de emissão";
constexpr const char* kDescSaiEnt = "Data de saída ou entrada da mercadoria/produto";
constexpr const char* kDescRefNFe = "Chave de acesso das NF-e referenciadas";
constexpr int kMaximoNFref = 999;

}  // namespace

TNoXml TNFeXmlWriter::Gerar_ide() {
  const TIde& ide = nfe_.Ide;
  const double versao = nfe_.infNFe.Versao;
  const dfe::TTimeZoneConf& tz = timeZoneConf_;
  // Date-times from layout 3.00 carry the issuing state's offset; a date that is not set
  // is written empty, so that the required field reports it.
  auto comFuso = [&](rtl::TDateTime dt, const dfe::TFusoLido& lido) {
    return dt == 0 ? std::string() : escrita::DataHoraComFuso(dt, ide.cUF, tz, lido);
  };

  const auto nivel = AbrirNivel("ide");
  TNoXml e = CriarElemento("ide");
  AnexarCampo(*e, tcInt, "B02", "cUF", 2, 2, 1, ide.cUF, kDescUF);
  if (!dfe::CodigoUFValido(ide.cUF)) RegistrarAlerta("B02", "cUF", kDescUF, kConteudoInvalido);
  AnexarCampo(*e, tcInt, "B03", "cNF", 8, 8, 1, ide.cNF, "Código do Documento Fiscal");
  AnexarCampo(*e, tcStr, "B04", "natOp", 1, 60, 1, ide.natOp,
                               "Descrição da Natureza da Operação");
  if (versao < 4.00)
    AnexarCampo(*e, tcStr, "B05", "indPag", 1, 1, 1,
                                 IndicadorPagamentoToStrEx(ide.indPag),
                                 "Indicador da forma de pagamento");
  AnexarCampo(*e, tcInt, "B06", "mod", 2, 2, 1, ide.modelo, kDescModelo);
  AnexarCampo(*e, tcInt, "B07", "serie", 1, 3, 1, ide.serie, kDescSerie);
  AnexarCampo(*e, tcInt, "B08", "nNF", 1, 9, 1, ide.nNF, kDescNumero);
  if (versao < 3.00) {
    AnexarCampo(*e, tcDat, "B09", "dEmi", 10, 10, 1, ide.dEmi, kDescDataEmissao);
    AnexarCampo(*e, tcDat, "B10", "dSaiEnt", 10, 10, 0, ide.dSaiEnt, kDescSaiEnt);
    if (ide.dSaiEnt > 0)
      AnexarCampo(*e, tcHor, "B10a", "hSaiEnt", 8, 8, 0, ide.hSaiEnt,
                                   "Hora de saída ou entrada da mercadoria/produto");
  } else {
    AnexarCampo(*e, tcStr, "B09", "dhEmi", 25, 25, 1, comFuso(ide.dEmi, ide.dhEmiFuso),
                      kDescDataEmissao);
    // The NFC-e is handed over at the sale: it has no departure time.
    if (ide.modelo == 55 && ide.dSaiEnt != 0)
      AnexarCampo(*e, tcStr, "B10", "dhSaiEnt", 25, 25, 0,
                        comFuso(ide.dSaiEnt, ide.dhSaiEntFuso), kDescSaiEnt);
  }
  AnexarCampo(*e, tcDat, "B09", "dPrevEntrega", 10, 10, 0, ide.dPrevEntrega,
                               "Data de previsão de entrega");
  AnexarCampo(*e, tcStr, "B11", "tpNF", 1, 1, 1, dfe::TipoNFeToStr(ide.tpNF),
                               "Tipo do Documento Fiscal");
  if (versao >= 3.00)
    AnexarCampo(*e, tcStr, "B11a", "idDest", 1, 1, 1, DestinoOperacaoToStr(ide.idDest),
                                 "Destino da Operação");
  AnexarCampo(*e, tcInt, "B12", "cMunFG", 7, 7, 1, ide.cMunFG, "Código do Município FG");
  if (!dfe::CodigoMunicipioValido(ide.cMunFG))
    RegistrarAlerta("B12", "cMunFG", "Código do Município FG", kConteudoInvalido);
  if (ide.cMunFGIBS > 0) {
    constexpr const char* kDesc = "Código do Município de consumo, fato gerador do IBS / CBS";
    AnexarCampo(*e, tcInt, "B12a", "cMunFGIBS", 7, 7, 0, ide.cMunFGIBS, kDesc);
    if (!dfe::CodigoMunicipioValido(ide.cMunFGIBS))
      RegistrarAlerta("B12a", "cMunFGIBS", kDesc, kConteudoInvalido);
  }
  if (versao < 3.00) escrita::AnexarNos(*e, Gerar_NFref());

  AnexarCampo(*e, tcStr, "B21", "tpImp", 1, 1, 1, dfe::TipoImpressaoToStr(ide.tpImp),
                               "Formato de Impressão do Documento Auxiliar");
  AnexarCampo(*e, tcStr, "B22", "tpEmis", 1, 1, 1, dfe::TipoEmissaoToStr(ide.tpEmis),
                               "Tipo de Emissão");
  AnexarCampo(*e, tcInt, "B23", "cDV", 1, 1, 1, ide.cDV, "Digito Verificador");
  AnexarCampo(*e, tcStr, "B24", "tpAmb", 1, 1, 1, dfe::TipoAmbienteToStr(ide.tpAmb),
                               "Identificação do Ambiente");
  AnexarCampo(*e, tcStr, "B25", "finNFe", 1, 1, 1, FinalidadeNFeToStr(ide.finNFe),
                               "Finalidade de emissão da NFe");
  if (versao >= 4.00 && ide.finNFe == fnDebito)
    AnexarCampo(*e, tcStr, "B25a", "tpNFDebito", 2, 2, 0,
                                 dfe::TpNFDebitoToStr(ide.tpNFDebito), "Tipo de Nota de Débito");
  if (versao >= 4.00 && ide.finNFe == fnCredito)
    AnexarCampo(*e, tcStr, "B25b", "tpNFCredito", 2, 2, 0,
                                 TpNFCreditoToStr(ide.tpNFCredito), "Tipo de Nota de Crédito");
  if (versao >= 3.00) {
    AnexarCampo(*e, tcStr, "B25a", "indFinal", 1, 1, 1,
                                 ConsumidorFinalToStr(ide.indFinal),
                                 "Indicador de Operação com Consumidor Final");
    AnexarCampo(*e, tcStr, "B25b", "indPres", 1, 1, 1,
                                 PresencaCompradorToStr(ide.indPres),
                                 "Indicador de Presença do Consumidor Final");
  }
  if (versao >= 4.00) {
    AnexarCampo(*e, tcStr, "B25b", "indIntermed", 1, 1, 0,
                                 IndIntermedToStr(ide.indIntermed),
                                 "Indicador de Intermediador/marketplace");
    AnexarCampo(*e, tcNumStr, "B25c", "cIndOp", 6, 6, 0, ide.cIndOp,
                                 "Código indicador do local da operação de fornecimento");
  }
  AnexarCampo(*e, tcStr, "B26", "procEmi", 1, 1, 1,
                               dfe::ProcessoEmissaoToStr(ide.procEmi),
                               "Processo de emissão do DF-e");
  AnexarCampo(*e, tcStr, "B27", "verProc", 1, 20, 1, ide.verProc,
                               "Versão do processo de emissão");
  if (ide.dhCont > 0 || !ide.xJust.empty()) {
    constexpr const char* kDesc = "Data e Hora da entrada em contingência";
    if (versao < 3.00)
      AnexarCampo(*e, tcStr, "B28", "dhCont", 19, 19, 1,
          ide.dhCont == 0 ? std::string() : escrita::DataHoraSemFuso(ide.dhCont), kDesc);
    else
      AnexarCampo(*e, tcStr, "B28", "dhCont", 25, 25, 1,
                                   comFuso(ide.dhCont, ide.dhContFuso), kDesc);
    AnexarCampo(*e, tcStr, "B29", "xJust", 1, 256, 1, ide.xJust,
                                 "Justificativa da entrada em contingência");
  }
  if (versao >= 3.00) escrita::AnexarNos(*e, Gerar_NFref());
  e->AppendLeaf(Gerar_gCompraGov(ide.gCompraGov));
  e->AppendLeaf(Gerar_gPagAntecipado(ide.gPagAntecipado));
  return e;
}

TNosXml TNFeXmlWriter::Gerar_NFref() {
  const TNFrefCollection& lista = nfe_.Ide.NFref;
  TNosXml nos;
  nos.reserve(static_cast<size_t>(lista.Count()));
  for (int i = 0; i < lista.Count(); ++i) {
    const TNFrefCollectionItem& item = lista[static_cast<size_t>(i)];
    const auto nivel = AbrirNivel("NFref");
    TNoXml e = CriarElemento("NFref");
    if (!item.refNFe.empty() || !item.refNFeSig.empty()) e->AppendLeaf(Gerar_refNFe(i));
    if (item.RefNF.nNF > 0) e->AppendLeaf(Gerar_refNF(i));
    if (item.RefNFP.nNF > 0) e->AppendLeaf(Gerar_refNFP(i));
    if (!item.refCTe.empty()) e->AppendLeaf(Gerar_refCTe(i));
    if (!item.RefECF.nCOO.empty()) e->AppendLeaf(Gerar_refECF(i));
    nos.push_back(std::move(e));
  }
  if (lista.Count() > kMaximoNFref)
    RegistrarAlerta("B12a", "NFref", "Quantidade de Documento Fiscal",
                    escrita::kMaximoOcorrencias + std::to_string(kMaximoNFref));
  return nos;
}

TNoXml TNFeXmlWriter::Gerar_refNFe(int Index) {
  const TNFrefCollectionItem& item = nfe_.Ide.NFref[static_cast<size_t>(Index)];
  if (!item.refNFe.empty()) {
    const std::string chave = dfe::ChaveSemPrefixo(item.refNFe);
    TNoXml e = EscreverCampo(tcStr, "B13", "refNFe", 44, 44, 1, chave, kDescRefNFe);
    if (!dfe::ChaveAcessoValida(chave))
      RegistrarAlerta("B13", "refNFe", kDescRefNFe, kConteudoInvalido);
    return e;
  }
  return EscreverCampo(tcStr, "B13", "refNFeSig", 44, 44, 1, dfe::ChaveSemPrefixo(item.refNFeSig),
                       kDescRefNFe);
}

TNoXml TNFeXmlWriter::Gerar_refCTe(int Index) {
  constexpr const char* kDesc = "Chave de acesso do CT-e referenciado";
  const std::string chave = dfe::ChaveSemPrefixo(nfe_.Ide.NFref[static_cast<size_t>(Index)].refCTe);
  TNoXml e = EscreverCampo(tcStr, "B20i", "refCTe", 44, 44, 1, chave, kDesc);
  if (!dfe::ChaveAcessoValida(chave)) RegistrarAlerta("B20i", "refCTe", kDesc, kConteudoInvalido);
  return e;
}

TNoXml TNFeXmlWriter::Gerar_refNF(int Index) {
  const TRefNF& ref = nfe_.Ide.NFref[static_cast<size_t>(Index)].RefNF;
  const auto nivel = AbrirNivel("refNF");
  TNoXml e = CriarElemento("refNF");
  AnexarCampo(*e, tcInt, "B15", "cUF", 2, 2, 1, ref.cUF, kDescUF);
  if (!dfe::CodigoUFValido(ref.cUF)) RegistrarAlerta("B15", "cUF", kDescUF, kConteudoInvalido);
  AnexarCampo(*e, tcEsp, "B16", "AAMM", 4, 4, 1, ref.AAMM);
  if (!dfe::AAMMValido(ref.AAMM)) RegistrarAlerta("B16", "AAMM", "Ano e Mês", "Periodo inválido");
  e->AppendLeaf(EscreverCampoCNPJ("B17", ref.CNPJ, 1058, true));
  AnexarCampo(*e, tcInt, "B18", "mod", 2, 2, 1, ref.modelo, kDescModelo);
  if (!dfe::ModeloNFReferenciadaValido(ref.modelo, nfe_.infNFe.Versao))
    RegistrarAlerta("B18", "mod", kDescModelo, "Modelo de documento inválido");
  AnexarCampo(*e, tcInt, "B19", "serie", 1, 3, 1, ref.serie, kDescSerie);
  AnexarCampo(*e, tcInt, "B20", "nNF", 1, 9, 1, ref.nNF, kDescNumero);
  return e;
}

TNoXml TNFeXmlWriter::Gerar_refNFP(int Index) {
  const TRefNFP& ref = nfe_.Ide.NFref[static_cast<size_t>(Index)].RefNFP;
  const auto nivel = AbrirNivel("refNFP");
  TNoXml e = CriarElemento("refNFP");
  AnexarCampo(*e, tcInt, "B20b", "cUF", 2, 2, 1, ref.cUF, kDescUF);
  if (!dfe::CodigoUFValido(ref.cUF)) RegistrarAlerta("B20b", "cUF", kDescUF, kConteudoInvalido);
  AnexarCampo(*e, tcEsp, "B20c", "AAMM", 4, 4, 1, ref.AAMM);
  if (!dfe::AAMMValido(ref.AAMM)) RegistrarAlerta("B20c", "AAMM", "Ano e Mês", "Periodo inválido");
  e->AppendLeaf(EscreverCampoCNPJCPF("B20d", "B20e", ref.CNPJCPF, 1, true));
  AnexarCampo(*e, tcStr, "B20f", "IE", 1, 14, 1, ref.IE, "Inscrição Estadual");
  AnexarCampo(*e, tcInt, "B20f", "mod", 2, 2, 1, ref.modelo, kDescModelo);
  AnexarCampo(*e, tcInt, "B20g", "serie", 1, 3, 1, ref.serie);
  AnexarCampo(*e, tcInt, "B20h", "nNF", 1, 9, 1, ref.nNF);
  return e;
}

TNoXml TNFeXmlWriter::Gerar_refECF(int Index) {
  const TRefECF& ref = nfe_.Ide.NFref[static_cast<size_t>(Index)].RefECF;
  const auto nivel = AbrirNivel("refECF");
  TNoXml e = CriarElemento("refECF");
  AnexarCampo(*e, tcStr, "B20k", "mod", 2, 2, 1, ECFModRefToStr(ref.modelo), kDescModelo);
  AnexarCampo(*e, tcInt, "B20l", "nECF", 3, 3, 1, ref.nECF, "Número de ordem seqüencial do ECF");
  AnexarCampo(*e, tcInt, "B20m", "nCOO", 6, 6, 1, ref.nCOO,
                               "Número do Contador de Ordem de Operação - COO");
  return e;
}

}  // namespace nfe
