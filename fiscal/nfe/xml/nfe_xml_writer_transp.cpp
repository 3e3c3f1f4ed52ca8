#include "fiscal/nfe/xml/nfe_xml_writer.h"

#include <optional>
#include <string>

#include "fiscal/core/dfe_util.h"
#include "fiscal/nfe/xml/nfe_xml_writer_internal.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

// Transport (transp X01), billing (cobr Y01) and payments (pag YA01), copied from the model:
// the writer does not make vehicle, wagon and ferry exclusive nor tie a card to a card
// payment. Lists longer than the layout allows (5 trailers, 120 duplicates, 100 payments)
// give one alert and are written whole.

namespace nfe {

namespace {

bool PositivoWriterTransp(rtl::Currency v) { return v > rtl::Currency(); }

constexpr const char* kDescUF = "Sigla da UF";
constexpr const char* kDescPlaca = "Placa do Veículo";
constexpr const char* kDescRNTC = "Registro Nacional de Transportador de Carga (ANTT)";

}  // namespace

TNoXml TNFeXmlWriter::Gerar_transp() {
  const TTransp& t = nfe_.Transp;
  const auto nivel = AbrirNivel("transp");
  TNoXml transp = CriarElemento("transp");
  AnexarCampo(*transp, dfe::tcStr, "X02", "modFrete", 1, 1, 1,
                       ModalidadeFreteToStr(t.modFrete), "Modalidade do Frete");
  transp->AppendLeaf(Gerar_transporta());
  transp->AppendLeaf(Gerar_retTransp());
  transp->AppendLeaf(Gerar_veicTransp());
  escrita::AnexarNos(*transp, Gerar_reboque());
  AnexarCampo(*transp, dfe::tcStr, "X25a", "vagao", 1, 20, 0, t.vagao,
                       "Identificação do vagão");
  AnexarCampo(*transp, dfe::tcStr, "X25b", "balsa", 1, 20, 0, t.balsa,
                       "Identificação da balsa");
  escrita::AnexarNos(*transp, Gerar_vol());
  return transp;
}

TNoXml TNFeXmlWriter::Gerar_transporta() {
  const TTransporta& t = nfe_.Transp.Transporta;
  const std::string documento = rtl::Trim(t.CNPJCPF);
  const std::string ie = rtl::Trim(t.IE);
  const std::string uf = rtl::Trim(t.UF);
  if (documento.empty() && rtl::Trim(t.xNome).empty() && ie.empty() &&
      rtl::Trim(t.xEnder).empty() && rtl::Trim(t.xMun).empty() && uf.empty())
    return nullptr;

  const auto nivel = AbrirNivel("transporta");
  TNoXml grupo = CriarElemento("transporta");
  auto campo = [this, &grupo](auto&&... args) { AnexarCampo(*grupo, args...); };
  if (!documento.empty())
    grupo->AppendLeaf(EscreverCampoCNPJCPF("X04", "X05", t.CNPJCPF, 1, true));
  campo(dfe::tcStr, "X06", "xNome", 1, 60, 0, t.xNome, "Razão social ou Nome");
  const bool isento = ie == "ISENTO";
  campo(dfe::tcStr, "X07", "IE", 2, 14, 0, isento ? t.IE : rtl::OnlyNumber(t.IE),
        "Inscrição Estadual");
  if (!isento && Opcoes().ValidarInscricoes && !ie.empty() && !dfe::IEValida(ie, uf))
    RegistrarAlerta("X07", "IE", "Inscrição Estadual", "Conteúdo inválido");
  campo(dfe::tcStr, "X08", "xEnder", 1, 60, 0, t.xEnder, "Endereço Completo");
  campo(dfe::tcStr, "X09", "xMun", 1, 60, 0, t.xMun, "Nome do município");
  if (!uf.empty()) {
    campo(dfe::tcStr, "X10", "UF", 1, 2, 0, t.UF, kDescUF);
    if (!dfe::UFValida(uf)) RegistrarAlerta("X10", "UF", kDescUF, "Conteúdo inválido");
  }
  return grupo;
}

TNoXml TNFeXmlWriter::Gerar_retTransp() {
  const TretTransp& r = nfe_.Transp.retTransp;
  if (!PositivoWriterTransp(r.vServ) && !PositivoWriterTransp(r.vBCRet) && !PositivoWriterTransp(r.pICMSRet) &&
      !PositivoWriterTransp(r.vICMSRet) && rtl::Trim(r.CFOP).empty() && r.cMunFG < 1)
    return nullptr;

  const auto nivel = AbrirNivel("retTransp");
  TNoXml grupo = CriarElemento("retTransp");
  auto campo = [this, &grupo](auto&&... args) { AnexarCampo(*grupo, args...); };
  campo(dfe::tcDe2, "X12", "vServ", 1, 15, 1, r.vServ,
        "Valor total dos Serviços sob não incidência ou não Tributados pelo ICMS  / Valor do "
        "Serviço");
  campo(dfe::tcDe2, "X13", "vBCRet", 1, 15, 1, r.vBCRet, "BC da Retenção do ICMS");
  campo(FormatoValor4ou2, "X14", "pICMSRet", 1, FpUsar_tcDe4 ? 7 : 5, 1, r.pICMSRet,
        "Alíquota da Retenção");
  campo(dfe::tcDe2, "X15", "vICMSRet", 1, 15, 1, r.vICMSRet, "Valor do ICMS Retido");
  campo(dfe::tcEsp, "X16", "CFOP", 4, 4, 1, rtl::OnlyNumber(r.CFOP), "CFOP");
  campo(dfe::tcStr, "X17", "cMunFG", 7, 7, 1, rtl::IntToStr(r.cMunFG), "Código do Município FG");
  if (!dfe::CodigoMunicipioValido(r.cMunFG))
    RegistrarAlerta("X17", "cMunFG", "Código do Município FG", "Conteúdo inválido");
  return grupo;
}

namespace {

// placa, UF and RNTC of a vehicle or a trailer, with the state checked when given.
void EscreverVeiculo(dfe::TRUViXmlWriter& w, dfe::TRUViXmlNode& grupo, const TVeiculo& v,
                     const char* idPlaca, const char* idUF, const char* idRNTC) {
  w.AnexarCampo(grupo, dfe::tcStr, idPlaca, "placa", 6, 7, 1, v.placa, kDescPlaca);
  w.AnexarCampo(grupo, dfe::tcStr, idUF, "UF", 2, 2, 0, v.UF, kDescUF);
  const std::string uf = rtl::Trim(v.UF);
  if (!uf.empty() && !dfe::UFValida(uf))
    w.RegistrarAlerta(idUF, "UF", kDescUF, "Conteúdo inválido");
  w.AnexarCampo(grupo, dfe::tcStr, idRNTC, "RNTC", 1, 20, 0, v.RNTC, kDescRNTC);
}

}  // namespace

TNoXml TNFeXmlWriter::Gerar_veicTransp() {
  const TveicTransp& v = nfe_.Transp.veicTransp;
  if (rtl::Trim(v.placa).empty() && rtl::Trim(v.UF).empty() && rtl::Trim(v.RNTC).empty())
    return nullptr;
  const auto nivel = AbrirNivel("veicTransp");
  TNoXml grupo = CriarElemento("veicTransp");
  EscreverVeiculo(*this, *grupo, v, "X19", "X20", "X21");
  return grupo;
}

TNosXml TNFeXmlWriter::Gerar_reboque() {
  const TReboqueCollection& reboques = nfe_.Transp.Reboque;
  escrita::AlertarOcorrencias(*this, reboques.Count(), 5, "X22", "reboque", "Reboque");
  TNosXml nos;
  for (const TReboqueCollectionItem& r : reboques) {
    const auto nivel = AbrirNivel("reboque");
    TNoXml no = CriarElemento("reboque");
    EscreverVeiculo(*this, *no, r, "X23", "X24", "X25");
    nos.push_back(std::move(no));
  }
  return nos;
}

TNosXml TNFeXmlWriter::Gerar_vol() {
  TNosXml nos;
  const TVolCollection& volumes = nfe_.Transp.Vol;
  for (int i = 0; i < volumes.Count(); ++i) {
    const TVolCollectionItem& v = volumes.Items(i);
    const auto nivel = AbrirNivel("vol");
    TNoXml no = CriarElemento("vol");
    auto campo = [this, &no](auto&&... args) { AnexarCampo(*no, args...); };
    campo(dfe::tcInt, "X27", "qVol", 1, 15, 1, v.qVol, "Quantidade de volumes transportados");
    campo(dfe::tcStr, "X28", "esp", 1, 60, 0, v.esp, "Espécie dos volumes transportados");
    campo(dfe::tcStr, "X29", "marca", 1, 60, 0, v.marca, "Marca dos volumes transportados");
    campo(dfe::tcStr, "X30", "nVol", 1, 60, 0, v.nVol, "Numeração dos volumes transportados");
    campo(dfe::tcDe3, "X31", "pesoL", 1, 15, 0, v.pesoL, "Peso Líquido (em kg)");
    campo(dfe::tcDe3, "X32", "pesoB", 1, 15, 0, v.pesoB, "Peso Bruto (em kg)");
    escrita::AnexarNos(*no, Gerar_lacres(i));
    nos.push_back(std::move(no));
  }
  return nos;
}

TNosXml TNFeXmlWriter::Gerar_lacres(int IndexVol) {
  TNosXml nos;
  for (const TLacresCollectionItem& l : nfe_.Transp.Vol.Items(IndexVol).Lacres) {
    const auto nivel = AbrirNivel("lacres");
    TNoXml no = CriarElemento("lacres");
    AnexarCampo(*no, dfe::tcStr, "X34", "nLacre", 1, 60, 1, l.nLacre,
                         "Número dos Lacres");
    nos.push_back(std::move(no));
  }
  return nos;
}

TNoXml TNFeXmlWriter::Gerar_cobr() {
  const auto nivelCobr = AbrirNivel("cobr");
  TNoXml fat = Gerar_fat();
  if (!fat && nfe_.Cobr.Dup.Empty()) return nullptr;
  TNoXml cobr = CriarElemento("cobr");
  cobr->AppendChild(std::move(fat));
  escrita::AnexarNos(*cobr, Gerar_dup());
  return cobr;
}

TNoXml TNFeXmlWriter::Gerar_fat() {
  const TFat& f = nfe_.Cobr.Fat;
  if (rtl::Trim(f.nFat).empty() && !PositivoWriterTransp(f.vOrig) && !PositivoWriterTransp(f.vDesc) && !PositivoWriterTransp(f.vLiq))
    return nullptr;
  const int occ = Opcoes().CamposFatObrigatorios && nfe_.infNFe.Versao >= 4.00 ? 1 : 0;
  const auto nivel = AbrirNivel("fat");
  TNoXml grupo = CriarElemento("fat");
  auto campo = [this, &grupo](auto&&... args) { AnexarCampo(*grupo, args...); };
  // nFat is optional in every layout: without a number there is no element, whatever the
  // option makes of the amounts.
  campo(dfe::tcStr, "Y03", "nFat", 1, 60, 0, f.nFat, "Número da fatura");
  campo(dfe::tcDe2, "Y04", "vOrig", 1, 15, occ, f.vOrig, "Valor Original da Fatura");
  campo(dfe::tcDe2, "Y05", "vDesc", 1, 15, occ, f.vDesc, "Valor do desconto");
  campo(dfe::tcDe2, "Y06", "vLiq", 1, 15, occ, f.vLiq, "Valor Líquido da Fatura");
  return grupo;
}

TNosXml TNFeXmlWriter::Gerar_dup() {
  const TDupCollection& duplicatas = nfe_.Cobr.Dup;
  const int occ = nfe_.infNFe.Versao >= 4.00 ? 1 : 0;
  TNosXml nos;
  for (const TDupCollectionItem& d : duplicatas) {
    const auto nivel = AbrirNivel("dup");
    TNoXml no = CriarElemento("dup");
    auto campo = [this, &no](auto&&... args) { AnexarCampo(*no, args...); };
    campo(dfe::tcStr, "Y08", "nDup", 1, 60, occ, d.nDup, "Número da duplicata");
    campo(dfe::tcDat, "Y09", "dVenc", 10, 10, occ, d.dVenc, "Data de vencimento");
    campo(dfe::tcDe2, "Y10", "vDup", 1, 15, 1, d.vDup, "Valor da duplicata");
    nos.push_back(std::move(no));
  }
  escrita::AlertarOcorrencias(*this, duplicatas.Count(), 120, "Y07", "dup", "Numero do item");
  return nos;
}

TNosXml TNFeXmlWriter::Gerar_pag() {
  const TpagCollection& pagamentos = nfe_.pag;
  // Layout 4.00 groups the payments as detPag under one pag; older NFC-e layouts repeat pag.
  const bool v400 = nfe_.infNFe.Versao >= 4.00;
  TNosXml nos;
  TNoXml pag;
  std::optional<TNivel> nivelPag;
  if (v400) {
    nivelPag.emplace(*this, "pag");
    pag = CriarElemento("pag");
  }

  for (const TpagCollectionItem& p : pagamentos) {
    const auto nivel = AbrirNivel(v400 ? "detPag" : "pag");
    TNoXml no = CriarElemento(v400 ? "detPag" : "pag");
    auto campo = [this, &no](dfe::TRUViXmlNode& g, auto&&... args) {
      AnexarCampo(g, args...);
    };
    if (v400 && p.indPag != ipNenhum)
      campo(*no, dfe::tcStr, "YA01b", "indPag", 1, 1, 0, IndicadorPagamentoToStrEx(p.indPag),
            "Indicador da forma de pagamento");
    campo(*no, dfe::tcStr, "YA02", "tPag", 2, 2, 1, FormaPagamentoToStr(p.tPag),
          "Forma de Pagamento");
    campo(*no, dfe::tcStr, "YA02a", "xPag", 2, 60, 0, p.xPag, "Descrição da forma de Pagamento");
    campo(*no, dfe::tcDe2, "YA03", "vPag", 1, 15, 1, p.vPag, "Valor do Pagamento");
    campo(*no, dfe::tcDat, "YA03a", "dPag", 10, 10, 0, p.dPag,
          "Data de pagamento do Documento de Arrecadação");
    if (!p.CNPJPag.empty() || !p.UFPag.empty()) {
      campo(*no, dfe::tcStr, "YA03c", "CNPJPag", 14, 14, 1, p.CNPJPag,
            "CNPJ Transacional do Pagamento");
      campo(*no, dfe::tcStr, "YA03d", "UFPag", 2, 2, 1, p.UFPag,
            "UF do CNPJ do estabelecimento onde o pagamento foi processado/transacionado/recebido");
    }
    if (p.tpIntegra != dfe::tiNaoInformado) {
      const auto nivel = AbrirNivel("card");
      TNoXml card = CriarElemento("card");
      campo(*card, dfe::tcStr, "YA04a", "tpIntegra", 1, 1, 1, dfe::TpIntegraToStr(p.tpIntegra),
            "Tipo de Integração para pagamento");
      campo(*card, dfe::tcStr, "YA05", "CNPJ", 14, 14, 0, p.CNPJ, "CNPJ(MF)");
      campo(*card, dfe::tcStr, "YA06", "tBand", 2, 2, 0, BandeiraCartaoToStr(p.tBand),
            "Bandeira da Operadora de Cartão");
      campo(*card, dfe::tcStr, "YA07", "cAut", 1, 128, 0, p.cAut, "Número da Autorização");
      campo(*card, dfe::tcStr, "YA07a", "CNPJReceb", 14, 14, 0, p.CNPJReceb,
            "CNPJ do beneficiário do pagamento");
      campo(*card, dfe::tcStr, "YA07b", "idTermPag", 0, 40, 0, p.idTermPag,
            "Identificador do terminal de pagamento");
      no->AppendChild(std::move(card));
    }
    if (v400)
      pag->AppendChild(std::move(no));
    else
      nos.push_back(std::move(no));
  }

  if (v400) {
    AnexarCampo(*pag, dfe::tcDe2, "YA09", "vTroco", 1, 15, 0, pagamentos.vTroco,
                         "Valor do Pagamento");
    nos.push_back(std::move(pag));
  }
  escrita::AlertarOcorrencias(*this, pagamentos.Count(), 100, "YA01", "pag", "");
  return nos;
}

}  // namespace nfe
