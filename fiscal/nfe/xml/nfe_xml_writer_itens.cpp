#include "fiscal/nfe/xml/nfe_xml_writer.h"

#include <cstddef>
#include <string>
#include <utility>

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/nfe/xml/nfe_xml_writer_internal.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/strings.h"

// The items (det, H01) with their product (prod, I01), the product's specific groups (import
// declarations, NVE, export, batches, vehicle, medicines, weapons, fuel) and the tax wrapper
// (imposto, M01). Field ids, sizes and occurrences are the layout's.

namespace nfe {

namespace {

using dfe::TRUViXmlNode;
using escrita::AlertarOcorrencias;
using rtl::Currency;

constexpr const char* kConteudoInvalidoWriterItens = "Conteúdo inválido";
constexpr const char* kSemGTIN = "SEM GTIN";
constexpr const char* kDescricaoHomologacao =
    "NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL";
constexpr const char* kNumeroDoItem = "Numero do item";

bool Positivo(Currency v) { return v > Currency(); }

// The reason a barcode is no GTIN, or "" for a valid one.
std::string ErroGTIN(const std::string& gtin) {
  if (!rtl::StrIsNumber(gtin)) return "GTIN deve conter somente dígitos";
  const std::size_t n = gtin.size();
  if (n != 8 && n != 12 && n != 13 && n != 14) return "GTIN com tamanho inválido";
  if (!dfe::GTINValido(gtin)) return "GTIN com dígito verificador inválido";
  return {};
}

std::size_t Pos(int index) { return static_cast<std::size_t>(index); }

}  // namespace

// ---- Items -----------------------------------------------------------------------------------

TNosXml TNFeXmlWriter::Gerar_det() {
  TNFe& nota = NFe();
  TNosXml itens;
  itens.reserve(Pos(nota.Det.Count()));
  for (int i = 0; i < nota.Det.Count(); ++i) {
    const TDetCollectionItem& det = nota.Det.Items(Pos(i));
    // The item's own number, not its position in the list.
    const std::string nItem = std::to_string(det.Prod.nItem);
    const auto nivel = AbrirNivel("det nItem=\"" + nItem + "\"");
    TNoXml e = CriarElemento("det");
    e->SetAttribute("nItem", nItem);
    e->AppendLeaf(Gerar_prod(i));
    e->AppendLeaf(Gerar_imposto(i));
    if (Positivo(det.pDevol)) e->AppendLeaf(Gerar_impostoDevol(i));
    AnexarCampo(*e, dfe::tcStr, "V01", "infAdProd", 1, 500, 0, det.infAdProd,
                "Informações adicionais do Produto");
    e->AppendLeaf(Gerar_obsItem(i));
    AnexarCampo(*e, dfe::tcDe2, "V01", "vItem", 1, 15, 0, det.vItem, "Valor total do Item");
    e->AppendLeaf(Gerar_DFeReferenciado(det.DFeReferenciado));
    itens.push_back(std::move(e));
  }
  AlertarOcorrencias(*this, nota.Det.Count(), 990, "H02", "nItem", kNumeroDoItem);
  return itens;
}

TNoXml TNFeXmlWriter::Gerar_prod(int Index) {
  TNFe& nota = NFe();
  TProd& prod = nota.Det.Items(Pos(Index)).Prod;
  const double versao = nota.infNFe.Versao;

  // From 4.00 a product without barcode says so; the rule came into force on 1 Dec 2018.
  if (versao >= 4.00 && nota.Ide.dEmi > rtl::EncodeDate(2018, 12, 1)) {
    if (rtl::Trim(prod.cEAN).empty()) prod.cEAN = kSemGTIN;
    if (rtl::Trim(prod.cEANTrib).empty()) prod.cEANTrib = kSemGTIN;
  }
  if (prod.nItem == 1 && nota.Ide.tpAmb == dfe::taHomologacao &&
      (nota.Ide.modelo == 65 ||
       (nota.Ide.modelo == 55 && nota.Ide.tpImp == dfe::tiSimplificadoTipo2)))
    prod.xProd = kDescricaoHomologacao;

  const auto nivel = AbrirNivel("prod");
  TNoXml e = CriarElemento("prod");
  TRUViXmlNode& p = *e;
  const auto campo = [&](dfe::TRUViTipoCampo tipo, const char* id, const char* tag, int min,
                         int max, int occ, const dfe::TValorCampo& valor, const char* descricao) {
    AnexarCampo(p, tipo, id, tag, min, max, occ, valor, descricao);
  };
  const auto campoGTIN = [&](const char* id, const char* tag, const std::string& valor,
                        const char* descricao) {
    campo(dfe::tcStr, id, tag, 0, 14, 1, valor, descricao);
    const std::string gtin = rtl::Trim(valor);
    if (gtin != kSemGTIN && !gtin.empty()) {
      const std::string erro = ErroGTIN(gtin);
      if (!erro.empty()) RegistrarAlerta(id, tag, descricao, erro);
    }
  };

  campo(dfe::tcStr, "I02", "cProd", 1, 60, 1, prod.cProd, "Código do produto ou serviço");
  campoGTIN("I03", "cEAN", prod.cEAN, "Código de Barra do Item");
  campo(dfe::tcStr, "I03a", "cBarra", 3, 30, 0, prod.cBarra,
        "Código de Barras próprio ou de terceiros");
  campo(dfe::tcStr, "I04", "xProd", 1, 120, 1, prod.xProd, "Descrição do Produto ou Serviço");
  campo(dfe::tcStr, "I05", "NCM", 2, 8, versao >= 2.00 ? 1 : 0, prod.NCM, "Código NCM");
  escrita::AnexarNos(p, Gerar_NVE(Index));

  const std::string cest = rtl::OnlyNumber(prod.CEST);
  constexpr const char* kDescricaoCEST = "Código Identificador da Substitução Tributária";
  if (versao < 4.00) {
    campo(dfe::tcStr, "I05w", "CEST", 7, 7, 0, cest, kDescricaoCEST);
  } else if (!cest.empty()) {
    campo(dfe::tcStr, "I05c", "CEST", 7, 7, 1, cest, kDescricaoCEST);
    campo(dfe::tcStr, "I05d", "indEscala", 1, 1, 0, IndEscalaToStr(prod.indEscala),
          "Indicador de Escala de Produção");
    campo(dfe::tcStr, "I05e", "CNPJFab", 14, 14, 0, prod.CNPJFab,
          "CNPJ do Fabricante da Mercadoria");
  }
  if (versao >= 4.00) {
    campo(dfe::tcStr, "I05f", "cBenef", 8, 10, 0, prod.cBenef,
          "Código de Benefício Fiscal na UF aplicado ao item");
    escrita::AnexarNos(p, Gerar_gCred(Index));
  }
  campo(dfe::tcStr, "I06", "tpCredPresIBSZFM", 1, 1, 0,
        dfe::TpCredPresIBSZFMToStr(prod.tpCredPresIBSZFM),
        "Classificação de acordo com o art. 450, § 1º, da LC 214/25 para o cálculo do "
        "crédito presumido na ZFM");
  campo(dfe::tcStr, "I06", "EXTIPI", 2, 3, 0, prod.EXTIPI, "EX_TIPI");
  campo(dfe::tcEsp, "I08", "CFOP", 4, 4, 1, rtl::OnlyNumber(prod.CFOP), "CFOP");
  campo(dfe::tcStr, "I09", "uCom", 1, 6, 1, prod.uCom, "Unidade Comercial");
  campo(dfe::tcDe4, "I10", "qCom", 0, 15, 1, prod.qCom, "Quantidade Comercial");
  campo(FormatoValor10ou4, "I10a", "vUnCom", 0, 21, 1, prod.vUnCom,
        "Valor Unitário de Comercialização");
  campo(dfe::tcDe2, "I11", "vProd", 0, 15, 1, prod.vProd,
        "Valor Total Bruto dos Produtos ou Serviços");
  campoGTIN("I12", "cEANTrib", prod.cEANTrib, "Código de Barra do Item Tributação");
  campo(dfe::tcStr, "I12a", "cBarraTrib", 3, 30, 0, prod.cBarraTrib,
        "Código de Barras próprio ou de terceiros (Tributação)");
  campo(dfe::tcStr, "I13", "uTrib", 1, 6, 1, prod.uTrib, "Unidade Tributável");
  campo(dfe::tcDe4, "I14", "qTrib", 0, 15, 1, prod.qTrib, "Quantidade Tributável");
  campo(FormatoValor10ou4, "I14a", "vUnTrib", 0, 21, 1, prod.vUnTrib,
        "Valor unitário de Tributação");
  campo(dfe::tcDe2, "I15", "vFrete", 0, 15, 0, prod.vFrete, "Valor Total do Frete");
  campo(dfe::tcDe2, "I16", "vSeg", 0, 15, 0, prod.vSeg, "Valor Total do Seguro");
  campo(dfe::tcDe2, "I17", "vDesc", 0, 15, 0, prod.vDesc, "Valor do desconto");
  campo(dfe::tcDe2, "I17a", "vOutro", 0, 15, 0, prod.vOutro, "Outras Despesas Acessórias");
  if (versao >= 2.00)
    campo(dfe::tcStr, "I17b", "indTot", 1, 1, 1, IndicadorTotalToStr(prod.IndTot),
          "Indicador de soma no total da NFe");
  if (versao >= 4.00 && prod.indBemMovelUsado == dfe::tieSim)
    campo(dfe::tcStr, "I17c", "indBemMovelUsado", 1, 1, 1,
          dfe::IndicadorExToStr(prod.indBemMovelUsado),
          "Indicador de fornecimento de bem móvel usado");
  escrita::AnexarNos(p, Gerar_DI(Index));
  escrita::AnexarNos(p, Gerar_detExport(Index));
  campo(dfe::tcStr, "I30", "xPed", 1, 15, 0, prod.xPed, "Pedido");
  campo(dfe::tcStr, "I31", "nItemPed", 1, 6, 0, rtl::OnlyNumber(prod.nItemPed),
        "Item do Pedido de Compra da DI – adição");
  campo(dfe::tcStr, "I70", "nFCI", 36, 36, 0, prod.nFCI, "Número de Controle da FCI");
  if (versao >= 4.00) {
    escrita::AnexarNos(p, Gerar_rastro(Index));
    p.AppendLeaf(Gerar_infProdNFF(Index));
    p.AppendLeaf(Gerar_infProdEmb(Index));
  }
  p.AppendLeaf(Gerar_veicProd(Index));
  escrita::AnexarNos(p, Gerar_med(Index));
  escrita::AnexarNos(p, Gerar_arma(Index));
  p.AppendLeaf(Gerar_comb(Index));

  constexpr const char* kDescricaoRECOPI = "Número do RECOPI";
  campo(dfe::tcStr, "L109", "nRECOPI", 20, 20, 0, prod.nRECOPI, kDescricaoRECOPI);
  if (!rtl::Trim(prod.nRECOPI).empty() && !dfe::NumeroRECOPIValido(prod.nRECOPI))
    RegistrarAlerta("L109", "nRECOPI", kDescricaoRECOPI, kConteudoInvalidoWriterItens);
  return e;
}

// ---- Product specifics ---------------------------------------------------------------------

TNosXml TNFeXmlWriter::Gerar_NVE(int Index) {
  const TNVECollection& lista = NFe().Det.Items(Pos(Index)).Prod.NVE;
  constexpr const char* kDescricao = "Nomenclatura de Valor Aduaneiro e Estatística";
  TNosXml nos;
  for (int i = 0; i < lista.Count(); ++i) {
    const std::string& nve = lista.Items(Pos(i)).NVE;
    nos.push_back(EscreverCampo(dfe::tcStr, "I05a", "NVE", 6, 6, 0, nve, kDescricao));
    if (!dfe::CodigoNVEValido(nve)) RegistrarAlerta("I05a", "NVE", kDescricao, kConteudoInvalidoWriterItens);
  }
  AlertarOcorrencias(*this, lista.Count(), 8, "I05a", "NVE", kNumeroDoItem);
  return nos;
}

TNosXml TNFeXmlWriter::Gerar_DI(int Index) {
  const TNFe& nota = NFe();
  const TDICollection& lista = nota.Det.Items(Pos(Index)).Prod.DI;
  const bool desde300 = nota.infNFe.Versao >= 3.00;
  TNosXml nos;
  for (int i = 0; i < lista.Count(); ++i) {
    const TDICollectionItem& di = lista.Items(Pos(i));
    const auto nivel = AbrirNivel("DI");
    TNoXml e = CriarElemento("DI");
    TRUViXmlNode& g = *e;
    AnexarCampo(g, dfe::tcStr, "I19", "nDI", 1, 15, 1, di.nDi,
                "Numero do Documento de Importação DI/DSI/DA");
    AnexarCampo(g, dfe::tcDat, "I20", "dDI", 10, 10, 1, di.dDi,
                "Data de registro da DI/DSI/DA");
    AnexarCampo(g, dfe::tcStr, "I21", "xLocDesemb", 1, 60, 1, di.xLocDesemb,
                "Local de Desembaraço");
    constexpr const char* kDescricaoUF = "Sigla da UF onde ocorreu o Desembaraço Aduaneiro";
    AnexarCampo(g, dfe::tcStr, "I22", "UFDesemb", 2, 2, 1, di.UFDesemb, kDescricaoUF);
    if (!dfe::UFValida(di.UFDesemb))
      RegistrarAlerta("I22", "UFDesemb", kDescricaoUF, kConteudoInvalidoWriterItens);
    AnexarCampo(g, dfe::tcDat, "I23", "dDesemb", 10, 10, 1, di.dDesemb,
                "Data do Desembaraço Aduaneiro");
    if (desde300) {
      AnexarCampo(g, dfe::tcStr, "I23a", "tpViaTransp", 2, 2, 1,
                  TipoViaTranspToStr(di.tpViaTransp), "Via de Transporte Internacional");
      // The merchant-marine levy is due on sea transport only.
      AnexarCampo(g, dfe::tcDe2, "I23b", "vAFRMM", 0, 15,
                  di.tpViaTransp == tvMaritima ? 1 : 0, di.vAFRMM, "Valor da AFRMM");
      AnexarCampo(g, dfe::tcStr, "I23c", "tpIntermedio", 1, 1, 1,
                  TipoIntermedioToStr(di.tpIntermedio), "Forma de Importação");
      g.AppendLeaf(EscreverCampoCNPJCPF("I23d", "I23d1", di.CNPJ, 0, true));
      AnexarCampo(g, dfe::tcStr, "I23e", "UFTerceiro", 2, 2, 0, di.UFTerceiro,
                  "Sigla da UF");
      if (!rtl::Trim(di.UFTerceiro).empty() && !dfe::UFValida(di.UFTerceiro))
        RegistrarAlerta("I23e", "UFTerceiro", "Sigla da UF", kConteudoInvalidoWriterItens);
    }
    AnexarCampo(g, dfe::tcStr, "I24", "cExportador", 1, 60, 1, di.cExportador,
                "Código do exportador");
    escrita::AnexarNos(g, Gerar_adi(Index, i));
    nos.push_back(std::move(e));
  }
  AlertarOcorrencias(*this, lista.Count(), 100, "I18", "DI", kNumeroDoItem);
  return nos;
}

TNosXml TNFeXmlWriter::Gerar_adi(int Index, int IndexDI) {
  const TAdiCollection& lista = NFe().Det.Items(Pos(Index)).Prod.DI.Items(Pos(IndexDI)).adi;
  TNosXml nos;
  for (int i = 0; i < lista.Count(); ++i) {
    const TAdiCollectionItem& adi = lista.Items(Pos(i));
    const auto nivel = AbrirNivel("adi");
    TNoXml e = CriarElemento("adi");
    TRUViXmlNode& g = *e;
    AnexarCampo(g, dfe::tcInt, "I26", "nAdicao", 1, 3, 0, adi.nAdicao, "Numero da Adição");
    AnexarCampo(g, dfe::tcInt, "I27", "nSeqAdic", 1, 5, 1, adi.nSeqAdi,
                "Numero seqüencial do item dentro da adição");
    AnexarCampo(g, dfe::tcStr, "I28", "cFabricante", 1, 60, 1, adi.cFabricante,
                "Fabricante");
    AnexarCampo(g, dfe::tcDe2, "I29", "vDescDI", 0, 15, 0, adi.vDescDI,
                "Valor do desconto do item da DI – adição");
    constexpr const char* kDescricaoDraw = "Número do Drawback";
    AnexarCampo(g, dfe::tcStr, "I29a", "nDraw", 9, 20, 0, adi.nDraw, kDescricaoDraw);
    if (!rtl::Trim(adi.nDraw).empty() && !dfe::NumeroDrawbackValido(adi.nDraw))
      RegistrarAlerta("I29a", "nDraw", kDescricaoDraw, kConteudoInvalidoWriterItens);
    nos.push_back(std::move(e));
  }
  AlertarOcorrencias(*this, lista.Count(), 999, "I25", "adi", kNumeroDoItem);
  return nos;
}

TNosXml TNFeXmlWriter::Gerar_detExport(int Index) {
  const TdetExportCollection& lista = NFe().Det.Items(Pos(Index)).Prod.detExport;
  TNosXml nos;
  for (int i = 0; i < lista.Count(); ++i) {
    const TdetExportCollectionItem& item = lista.Items(Pos(i));
    const auto nivel = AbrirNivel("detExport");
    TNoXml e = CriarElemento("detExport");
    TRUViXmlNode& g = *e;
    constexpr const char* kDescricaoDraw = "Número do Drawback";
    AnexarCampo(g, dfe::tcStr, "I51", "nDraw", 9, 20, 0, item.nDraw, kDescricaoDraw);
    if (!rtl::Trim(item.nDraw).empty() && !dfe::NumeroDrawbackValido(item.nDraw))
      RegistrarAlerta("I51", "nDraw", kDescricaoDraw, kConteudoInvalidoWriterItens);

    if (!rtl::Trim(item.nRE).empty() || !rtl::Trim(item.chNFe).empty()) {
      const auto nivelInd = AbrirNivel("exportInd");
      TRUViXmlNode& ind = *g.AppendChild(CriarElemento("exportInd"));
      constexpr const char* kDescricaoRE = "Número do Registro de Exportação";
      AnexarCampo(ind, dfe::tcStr, "I53", "nRE", 0, 12, 1, item.nRE, kDescricaoRE);
      if (!dfe::NumeroREValido(item.nRE))
        RegistrarAlerta("I53", "nRE", kDescricaoRE, kConteudoInvalidoWriterItens);
      constexpr const char* kDescricaoChave = "Chave de acesso das NF-e referenciadas";
      const std::string chave = dfe::ChaveSemPrefixo(item.chNFe);
      AnexarCampo(ind, dfe::tcStr, "I54", "chNFe", 44, 44, 1, chave, kDescricaoChave);
      if (!dfe::ChaveAcessoValida(chave))
        RegistrarAlerta("I54", "chNFe", kDescricaoChave, kConteudoInvalidoWriterItens);
      AnexarCampo(ind, dfe::tcDe4, "I55", "qExport", 0, 15, 1, item.qExport,
                  "Qtde Exportada");
    }
    nos.push_back(std::move(e));
  }
  AlertarOcorrencias(*this, lista.Count(), 500, "I50", "detExport", kNumeroDoItem);
  return nos;
}

TNosXml TNFeXmlWriter::Gerar_rastro(int Index) {
  const TRastroCollection& lista = NFe().Det.Items(Pos(Index)).Prod.rastro;
  TNosXml nos;
  for (int i = 0; i < lista.Count(); ++i) {
    const TRastroCollectionItem& r = lista.Items(Pos(i));
    const auto nivel = AbrirNivel("rastro");
    TNoXml e = CriarElemento("rastro");
    TRUViXmlNode& g = *e;
    AnexarCampo(g, dfe::tcStr, "I81", "nLote", 1, 20, 1, r.nLote,
                "Número do Lote do medicamento");
    AnexarCampo(g, dfe::tcDe3, "I82", "qLote", 0, 11, 1, r.qLote,
                "Quantidade de produto no Lote do medicamento");
    AnexarCampo(g, dfe::tcDat, "I83", "dFab", 10, 10, 1, r.dFab, "Data de fabricação");
    AnexarCampo(g, dfe::tcDat, "I84", "dVal", 10, 10, 1, r.dVal, "Data de validade");
    AnexarCampo(g, dfe::tcStr, "I85", "cAgreg", 1, 20, 0, r.cAgreg, "Código de Agregação");
    nos.push_back(std::move(e));
  }
  AlertarOcorrencias(*this, lista.Count(), 500, "I80", "rastro", kNumeroDoItem);
  return nos;
}

TNoXml TNFeXmlWriter::Gerar_infProdNFF(int Index) {
  const TinfProdNFF& nff = NFe().Det.Items(Pos(Index)).Prod.infProdNFF;
  if (rtl::Trim(nff.cProdFisco).empty() && rtl::Trim(nff.cOperNFF).empty()) return nullptr;
  const auto nivel = AbrirNivel("infProdNFF");
  TNoXml e = CriarElemento("infProdNFF");
  AnexarCampo(*e, dfe::tcStr, "I87", "cProdFisco", 14, 14, 1, nff.cProdFisco,
              "Código Fiscal do Produto");
  AnexarCampo(*e, dfe::tcStr, "I88", "cOperNFF", 1, 5, 1, nff.cOperNFF,
              "Código da operação selecionada na NFF");
  return e;
}

TNoXml TNFeXmlWriter::Gerar_infProdEmb(int Index) {
  const TinfProdEmb& emb = NFe().Det.Items(Pos(Index)).Prod.infProdEmb;
  if (rtl::Trim(emb.xEmb).empty() && !Positivo(emb.qVolEmb) && rtl::Trim(emb.uEmb).empty())
    return nullptr;
  const auto nivel = AbrirNivel("infProdEmb");
  TNoXml e = CriarElemento("infProdEmb");
  AnexarCampo(*e, dfe::tcStr, "I90", "xEmb", 1, 8, 1, emb.xEmb, "Embalagem do produto");
  AnexarCampo(*e, dfe::tcDe3, "I91", "qVolEmb", 1, 12, 1, emb.qVolEmb,
              "Volume do produto na embalagem");
  AnexarCampo(*e, dfe::tcStr, "I92", "uEmb", 1, 8, 1, emb.uEmb,
              "Unidade de medida da embalagem");
  return e;
}

TNoXml TNFeXmlWriter::Gerar_veicProd(int Index) {
  const TNFe& nota = NFe();
  const TveicProd& v = nota.Det.Items(Pos(Index)).Prod.veicProd;
  if (rtl::Trim(v.chassi).empty()) return nullptr;
  const bool desde200 = nota.infNFe.Versao >= 2.00;

  const auto nivel = AbrirNivel("veicProd");
  TNoXml e = CriarElemento("veicProd");
  TRUViXmlNode& g = *e;
  // Every field is required: an empty one has its alert and no element.
  const auto campo = [&](dfe::TRUViTipoCampo tipo, const char* id, const char* tag, int min,
                         int max, const dfe::TValorCampo& valor, const char* descricao) {
    AnexarCampo(g, tipo, id, tag, min, max, 1, valor, descricao);
  };
  campo(dfe::tcStr, "J02", "tpOp", 1, 1, TipoOperacaoToStr(v.tpOP), "Tipo da operação");
  campo(dfe::tcStr, "J03", "chassi", 17, 17, v.chassi, "Número do chassi");
  campo(dfe::tcStr, "J04", "cCor", 1, 4, v.cCor, "Cor do Veículo");
  campo(dfe::tcStr, "J05", "xCor", 1, 40, v.xCor, "Descrição da Cor");
  campo(dfe::tcStr, "J06", "pot", 1, 4, v.pot, "Potência Motor");
  campo(dfe::tcStr, "J07", desde200 ? "cilin" : "CM3", 4, 4, v.Cilin, "Cilindradas");
  campo(dfe::tcStr, "J08", "pesoL", 1, 9, v.pesoL, "Peso Líquido (em toneladas)");
  campo(dfe::tcStr, "J09", "pesoB", 1, 9, v.pesoB, "Peso Bruto (em toneladas)");
  campo(dfe::tcStr, "J10", "nSerie", 1, 9, v.nSerie, "Número de série");
  campo(dfe::tcStr, "J11", "tpComb", 1, 2, v.tpComb, "Tipo de combustível");
  campo(dfe::tcStr, "J12", "nMotor", 1, 21, v.nMotor, "Número de Motor");
  campo(dfe::tcStr, "J13", desde200 ? "CMT" : "CMKG", 9, 9, v.CMT,
        "Capacidade Máxima de Tração");
  campo(dfe::tcStr, "J14", "dist", 1, 4, v.dist, "Distância entre os eixos");
  campo(dfe::tcInt, "J16", "anoMod", 0, 4, v.anoMod, "Ano do Modelo de Fabricação");
  campo(dfe::tcInt, "J17", "anoFab", 0, 4, v.anoFab, "Ano de Fabricação");
  campo(dfe::tcStr, "J18", "tpPint", 1, 1, v.tpPint, "Tipo de Pintura");
  campo(dfe::tcInt, "J19", "tpVeic", 0, 2, v.tpVeic, "Tipo de Veículo");
  campo(dfe::tcInt, "J20", "espVeic", 0, 1, v.espVeic, "Espécie de veículo");
  campo(dfe::tcStr, "J21", "VIN", 1, 1, v.VIN, "Condição do VIN");
  campo(dfe::tcStr, "J22", "condVeic", 1, 1, CondicaoVeiculoToStr(v.condVeic),
        "Condições do Veículo");
  campo(dfe::tcStr, "J23", "cMod", 1, 6, v.cMod, "Modelo do Veículo");
  if (desde200) {
    campo(dfe::tcStr, "J24", "cCorDENATRAN", 1, 2, v.cCorDENATRAN, "Código da Cor DENATRAN");
    campo(dfe::tcInt, "J25", "lota", 1, 3, v.lota, "Indicador de lotação");
    campo(dfe::tcInt, "J26", "tpRest", 1, 1, v.tpRest, "Restrição");
  }
  return e;
}

TNosXml TNFeXmlWriter::Gerar_med(int Index) {
  const TNFe& nota = NFe();
  const TMedCollection& lista = nota.Det.Items(Pos(Index)).Prod.med;
  const bool desde400 = nota.infNFe.Versao >= 4.00;
  TNosXml nos;
  for (int i = 0; i < lista.Count(); ++i) {
    const TMedCollectionItem& m = lista.Items(Pos(i));
    const auto nivel = AbrirNivel("med");
    TNoXml e = CriarElemento("med");
    TRUViXmlNode& g = *e;
    if (desde400) {
      // The layout gives both fields the same description.
      AnexarCampo(g, dfe::tcStr, "K01a", "cProdANVISA", 6, 13, 1, m.cProdANVISA,
                  "Código de Produto da ANVISA");
      AnexarCampo(g, dfe::tcStr, "K01b", "xMotivoIsencao", 1, 255, 0, m.xMotivoIsencao,
                  "Código de Produto da ANVISA");
    } else {
      AnexarCampo(g, dfe::tcStr, "K02", "nLote", 1, 20, 1, m.nLote,
                  "Número do Lote do medicamento");
      AnexarCampo(g, dfe::tcDe3, "K03", "qLote", 0, 11, 1, m.qLote,
                  "Quantidade de produto no Lote do medicamento");
      AnexarCampo(g, dfe::tcDat, "K04", "dFab", 10, 10, 1, m.dFab, "Data de fabricação");
      AnexarCampo(g, dfe::tcDat, "K05", "dVal", 10, 10, 1, m.dVal, "Data de validade");
    }
    AnexarCampo(g, dfe::tcDe2, "K06", "vPMC", 0, 15, 1, m.vPMC,
                "Preço Máximo ao Consumidor");
    nos.push_back(std::move(e));
  }
  // From 4.00 the batches moved to rastro and one medicine group is left per item.
  AlertarOcorrencias(*this, lista.Count(), desde400 ? 1 : 500, "K01", "med", kNumeroDoItem);
  return nos;
}

TNosXml TNFeXmlWriter::Gerar_arma(int Index) {
  const TArmaCollection& lista = NFe().Det.Items(Pos(Index)).Prod.arma;
  TNosXml nos;
  for (int i = 0; i < lista.Count(); ++i) {
    const TArmaCollectionItem& a = lista.Items(Pos(i));
    const auto nivel = AbrirNivel("arma");
    TNoXml e = CriarElemento("arma");
    TRUViXmlNode& g = *e;
    AnexarCampo(g, dfe::tcStr, "L02", "tpArma", 1, 1, 1, TipoArmaToStr(a.tpArma),
                "Indicador do tipo de arma de fogo");
    AnexarCampo(g, dfe::tcStr, "L03", "nSerie", 1, 15, 1, a.nSerie, "Número de série");
    AnexarCampo(g, dfe::tcStr, "L04", "nCano", 1, 15, 1, a.nCano,
                "Numero de série do cano");
    AnexarCampo(g, dfe::tcStr, "L05", "descr", 1, 256, 1, a.descr, "Descrição completa");
    nos.push_back(std::move(e));
  }
  AlertarOcorrencias(*this, lista.Count(), 500, "L01", "arma", kNumeroDoItem);
  return nos;
}

TNoXml TNFeXmlWriter::Gerar_comb(int Index) {
  const TNFe& nota = NFe();
  const TComb& c = nota.Det.Items(Pos(Index)).Prod.comb;
  if (c.cProdANP < 1) return nullptr;
  const double versao = nota.infNFe.Versao;

  const auto nivel = AbrirNivel("comb");
  TNoXml e = CriarElemento("comb");
  TRUViXmlNode& g = *e;
  AnexarCampo(g, dfe::tcInt, "L102", "cProdANP", 9, 9, 1, c.cProdANP,
              "Código do produto ANP");
  if (versao < 4.00)
    AnexarCampo(g, dfe::tcDe4, "L102a", "pMixGN", 0, 6, 0, c.pMixGN,
                "Percentual de Gás Natural");
  if (versao >= 4.00)
    AnexarCampo(g, dfe::tcStr, "LA03", "descANP", 2, 95, 1, c.descANP,
                "Descrição do produto conforme ANP");
  // LPG (ANP 210203001) declares the shares of its sources; a share of exactly 100 is
  // written as 100.00 and may be left out.
  if (versao >= 4.00 && c.cProdANP == 210203001) {
    const auto percentual = [&](const char* id, const char* tag, Currency v, const char* desc) {
      const bool cem = v == Currency(100);
      AnexarCampo(g, cem ? dfe::tcDe2 : dfe::tcDe4, id, tag, 1, 7, cem ? 0 : 1, v, desc);
    };
    percentual("LA03a", "pGLP", c.pGLP, "Percentual do GLP derivado do petróleo no produto GLP");
    percentual("LA03b", "pGNn", c.pGNn,
               "Percentual de Gás Natural Nacional – GLGNn para o produto GLP");
    percentual("LA03c", "pGNi", c.pGNi,
               "Percentual de Gás Natural Importado – GLGNi para o produto GLP");
    AnexarCampo(g, dfe::tcDe2, "LA03d", "vPart", 1, 15, 0, c.vPart, "Valor de partida");
  }
  if (!rtl::Trim(c.CODIF).empty())
    AnexarCampo(g, dfe::tcEsp, "L103", "CODIF", 0, 21, 1, c.CODIF,
                "Código de autorização / registro do CODIF");
  if (c.qTemp != Currency())
    AnexarCampo(g, dfe::tcDe4, "L104", "qTemp", 1, 16, 1, c.qTemp,
                "Quantidade de combustível faturada à temperatura ambiente.");

  // Before 2.00 the fuel's own ICMS groups replaced the consumption state.
  const bool semICMSAntigo =
      !Positivo(c.ICMS.vBCICMS) && !Positivo(c.ICMS.vICMS) && !Positivo(c.ICMS.vBCICMSST) &&
      !Positivo(c.ICMS.vICMSST) && !Positivo(c.ICMSInter.vBCICMSSTDest) &&
      !Positivo(c.ICMSInter.vICMSSTDest) && !Positivo(c.ICMSCons.vBCICMSSTCons) &&
      !Positivo(c.ICMSCons.vICMSSTCons);
  if (versao >= 2.00 || semICMSAntigo) {
    constexpr const char* kDescricaoUF = "Sigla da UF de consumo";
    AnexarCampo(g, dfe::tcStr, "L120", "UFCons", 2, 2, 1, c.UFcons, kDescricaoUF);
    if (!dfe::UFValida(c.UFcons))
      RegistrarAlerta("L120", "UFcons", kDescricaoUF, kConteudoInvalidoWriterItens);
    g.AppendLeaf(Gerar_CIDE(Index));
    if (c.encerrante.nBico > 0) g.AppendLeaf(Gerar_encerrante(Index));
    AnexarCampo(g, dfe::tcDe4, "LA17", "pBio", 1, 7, 0, c.pBio,
                "Percentual do índice de mistura do Biodiesel");
    escrita::AnexarNos(g, Gerar_origComb(Index));
  } else {
    g.AppendLeaf(Gerar_CIDE(Index));
    g.AppendLeaf(Gerar_ICMSComb(Index));
    g.AppendLeaf(Gerar_ICMSInter(Index));
    g.AppendLeaf(Gerar_ICMSCons(Index));
  }
  return e;
}

TNoXml TNFeXmlWriter::Gerar_CIDE(int Index) {
  const TCIDE& cide = NFe().Det.Items(Pos(Index)).Prod.comb.Ler().CIDE;
  if (!Positivo(cide.qBCProd) && !Positivo(cide.vAliqProd) && !Positivo(cide.vCIDE))
    return nullptr;
  const auto nivel = AbrirNivel("CIDE");
  TNoXml e = CriarElemento("CIDE");
  AnexarCampo(*e, dfe::tcDe4, "L106", "qBCProd", 1, 16, 1, cide.qBCProd, "BC da CIDE");
  AnexarCampo(*e, dfe::tcDe4, "L107", "vAliqProd", 1, 15, 1, cide.vAliqProd,
              "Valor da alíquota (em reais)");
  AnexarCampo(*e, dfe::tcDe2, "L108", "vCIDE", 1, 15, 1, cide.vCIDE, "Valor da CIDE");
  return e;
}

TNoXml TNFeXmlWriter::Gerar_encerrante(int Index) {
  const Tencerrante& enc = NFe().Det.Items(Pos(Index)).Prod.comb.Ler().encerrante;
  const auto nivel = AbrirNivel("encerrante");
  TNoXml e = CriarElemento("encerrante");
  TRUViXmlNode& g = *e;
  AnexarCampo(g, dfe::tcInt, "LA12", "nBico", 1, 3, 1, enc.nBico,
              "Número de identificação do bico");
  AnexarCampo(g, dfe::tcInt, "LA13", "nBomba", 1, 3, 0, enc.nBomba,
              "Número de identificação da bomba");
  AnexarCampo(g, dfe::tcInt, "LA14", "nTanque", 1, 3, 1, enc.nTanque,
              "Número de identificação do tanque");
  AnexarCampo(g, dfe::tcDe3, "LA15", "vEncIni", 1, 15, 1, enc.vEncIni,
              "Valor do Encerrante no início do abastecimento");
  AnexarCampo(g, dfe::tcDe3, "LA16", "vEncFin", 1, 15, 1, enc.vEncFin,
              "Valor do Encerrante no final do abastecimento");
  return e;
}

TNosXml TNFeXmlWriter::Gerar_origComb(int Index) {
  const TorigCombCollection& lista = NFe().Det.Items(Pos(Index)).Prod.comb.Ler().origComb;
  TNosXml nos;
  for (int i = 0; i < lista.Count(); ++i) {
    const TorigCombCollectionItem& o = lista.Items(Pos(i));
    const auto nivel = AbrirNivel("origComb");
    TNoXml e = CriarElemento("origComb");
    AnexarCampo(*e, dfe::tcStr, "LA19", "indImport", 1, 1, 1, IndImportToStr(o.indImport),
                "");
    AnexarCampo(*e, dfe::tcInt, "LA20", "cUFOrig", 2, 2, 1, o.cUFOrig, "");
    AnexarCampo(*e, dfe::tcDe4, "LA21", "pOrig", 1, 7, 1, o.pOrig, "");
    nos.push_back(std::move(e));
  }
  AlertarOcorrencias(*this, lista.Count(), 30, "LA18", "origComb", "");
  return nos;
}

TNoXml TNFeXmlWriter::Gerar_ICMSComb(int Index) {
  const TICMSComb& icms = NFe().Det.Items(Pos(Index)).Prod.comb.Ler().ICMS;
  const auto nivel = AbrirNivel("ICMSComb");
  TNoXml e = CriarElemento("ICMSComb");
  TRUViXmlNode& g = *e;
  AnexarCampo(g, dfe::tcDe2, "L110", "vBCICMS", 1, 15, 1, icms.vBCICMS, "BC do ICMS");
  AnexarCampo(g, dfe::tcDe2, "L111", "vICMS", 1, 15, 1, icms.vICMS, "Valor do ICMS");
  AnexarCampo(g, dfe::tcDe2, "L112", "vBCICMSST", 1, 15, 1, icms.vBCICMSST,
              "BC do ICMS ST retido");
  AnexarCampo(g, dfe::tcDe2, "L113", "vICMSST", 1, 15, 1, icms.vICMSST,
              "Valor do ICMS Substituição Tributaria");
  return e;
}

TNoXml TNFeXmlWriter::Gerar_ICMSInter(int Index) {
  const TICMSInter& inter = NFe().Det.Items(Pos(Index)).Prod.comb.Ler().ICMSInter;
  if (!Positivo(inter.vBCICMSSTDest) && !Positivo(inter.vICMSSTDest)) return nullptr;
  const auto nivel = AbrirNivel("ICMSInter");
  TNoXml e = CriarElemento("ICMSInter");
  AnexarCampo(*e, dfe::tcDe2, "L115", "vBCICMSSTDest", 1, 15, 1, inter.vBCICMSSTDest,
              "BC do ICMS ST da UF de destino");
  AnexarCampo(*e, dfe::tcDe2, "L116", "vICMSSTDest", 1, 15, 1, inter.vICMSSTDest,
              "Valor do ICMS Substituição Tributaria da UF de Destino");
  return e;
}

TNoXml TNFeXmlWriter::Gerar_ICMSCons(int Index) {
  const TICMSCons& cons = NFe().Det.Items(Pos(Index)).Prod.comb.Ler().ICMSCons;
  if (!Positivo(cons.vBCICMSSTCons) && !Positivo(cons.vICMSSTCons) &&
      rtl::Trim(cons.UFcons).empty())
    return nullptr;
  const auto nivel = AbrirNivel("ICMSCons");
  TNoXml e = CriarElemento("ICMSCons");
  TRUViXmlNode& g = *e;
  AnexarCampo(g, dfe::tcDe2, "L118", "vBCICMSSTCons", 1, 15, 1, cons.vBCICMSSTCons,
              "Valor do ICMS ST da UF de consumo");
  AnexarCampo(g, dfe::tcDe2, "L119", "vICMSSTCons", 1, 15, 1, cons.vICMSSTCons,
              "Valor do ICMS Substituição Tributaria da UF de Consumo");
  constexpr const char* kDescricaoUF = "Sigla da UF de consumo";
  AnexarCampo(g, dfe::tcStr, "L120", "UFCons", 2, 2, 1, cons.UFcons, kDescricaoUF);
  if (!dfe::UFValida(cons.UFcons))
    RegistrarAlerta("L120", "UFcons", kDescricaoUF, kConteudoInvalidoWriterItens);
  return e;
}

// ---- Tax wrapper ---------------------------------------------------------------------------

TNoXml TNFeXmlWriter::Gerar_imposto(int Index) {
  const TNFe& nota = NFe();
  const TIde& ide = nota.Ide;
  const TImposto& imposto = nota.Det.Items(Pos(Index)).Imposto;
  const double versao = nota.infNFe.Versao;

  const auto nivel = AbrirNivel("imposto");
  TNoXml e = CriarElemento("imposto");
  TRUViXmlNode& g = *e;
  AnexarCampo(g, dfe::tcDe2, "M02", "vTotTrib", 1, 15, 0, imposto.vTotTrib,
              "Valor Aproximado Total de Tributos");

  // Credit and debit notes carry the classic taxes only for the kinds that adjust them.
  const bool comum = ide.finNFe != fnCredito && ide.finNFe != fnDebito &&
                     ide.gCompraGov.tpOperGov != dfe::togRecebimentoPag;
  const bool creditoComTributos = ide.tpNFCredito == tcRetorno ||
                                  ide.tpNFCredito == tcReducaoValores ||
                                  ide.tpNFCredito == tcRetornoRecusaParcial;
  const bool debitoComTributos = ide.tpNFDebito == dfe::tdPagamentoAntecipado ||
                                 ide.tpNFDebito == dfe::tdPerdaEmEstoque;
  if (comum || creditoComTributos || debitoComTributos) {
    if (comum || ide.tpNFDebito != dfe::tdPagamentoAntecipado) {
      const bool servico = imposto.ISSQN->cSitTrib != ISSQNcSitTribVazio ||
                           (versao > 3.00 && !imposto.ISSQN->cListServ.empty());
      if (servico) {
        if (versao >= 3.00) g.AppendLeaf(Gerar_IPI(Index));
        g.AppendLeaf(Gerar_ISSQN(Index));
      } else {
        g.AppendLeaf(Gerar_ICMS(Index));
        g.AppendLeaf(Gerar_IPI(Index));
        g.AppendLeaf(Gerar_II(Index));
      }
    }
    g.AppendLeaf(Gerar_PIS(Index));
    g.AppendLeaf(Gerar_PISST(Index));
    g.AppendLeaf(Gerar_COFINS(Index));
    g.AppendLeaf(Gerar_COFINSST(Index));
    if (Positivo(imposto.ICMSUFDest->pICMSInterPart)) g.AppendLeaf(Gerar_ICMSUFDest(Index));
  }

  const TgIS& is = imposto.ISel;
  if (is.Informado || (!is.CSTIS.empty() && is.vBCIS > 0)) g.AppendLeaf(Gerar_ISel(is));
  g.AppendLeaf(Gerar_IBSCBS(imposto.IBSCBS));
  return e;
}

}  // namespace nfe
