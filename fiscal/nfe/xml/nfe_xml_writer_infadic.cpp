#include "fiscal/nfe/xml/nfe_xml_writer.h"

#include <string>

#include "fiscal/core/dfe_util.h"
#include "fiscal/nfe/xml/nfe_xml_writer_internal.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

// The closing groups of infNFe (infIntermed YB01, infAdic Z01, exporta ZA01, compra ZB01,
// cana ZC01, infRespTec ZD01) and the authorisation protocol protNFe that nfeProc carries
// after NFe. Lists longer than the layout allows give one alert and are written whole.

namespace nfe {

namespace {

// The observation's field name: at most 20 characters and not blank. The attribute keeps
// the stored text either way.
void ConferirXCampo(dfe::TRUViXmlWriter& w, const std::string& xCampo, const char* id) {
  const int tamanho = rtl::UTF8Length(rtl::Trim(xCampo));
  if (tamanho > 20)
    w.RegistrarAlerta(id, "xCampo", "Identificação do Campo",
                      "Tamanho maior que o máximo permitido");
  else if (tamanho == 0)
    w.RegistrarAlerta(id, "xCampo", "Identificação do Campo", "Nenhum valor informado");
}

// One obsCont or obsFisco element per entry; both lists allow 10.
template <class TLista>
TNosXml EscreverObservacoes(dfe::TRUViXmlWriter& w, const TLista& lista, const char* nome,
                            const char* idLista, const char* descLista, const char* idCampo,
                            const char* idTexto) {
  escrita::AlertarOcorrencias(w, lista.Count(), 10, idLista, nome, descLista);
  TNosXml nos;
  for (const auto& obs : lista) {
    const auto nivel = w.AbrirNivel(nome);
    TNoXml no = w.CriarElemento(nome);
    no->SetAttribute("xCampo", obs.xCampo);
    ConferirXCampo(w, obs.xCampo, idCampo);
    w.AnexarCampo(*no, dfe::tcStr, idTexto, "xTexto", 1, 60, 1, obs.xTexto,
                         "Conteúdo do Campo");
    nos.push_back(std::move(no));
  }
  return nos;
}

// A protocol element: its text as given, empty when there is none.
void AnexarTexto(dfe::TRUViXmlWriter& w, dfe::TRUViXmlNode& pai, const char* nome,
                 const std::string& texto) {
  const auto nivel = w.AbrirNivel(nome);
  TNoXml no = w.CriarElemento(nome);
  if (!texto.empty()) no->SetContent(texto);
  pai.AppendChild(std::move(no));
}

}  // namespace

TNoXml TNFeXmlWriter::Gerar_infIntermed() {
  const TinfIntermed& i = nfe_.infIntermed;
  if (nfe_.infNFe.Versao < 4.00 || (rtl::Trim(i.CNPJ).empty() && rtl::Trim(i.idCadIntTran).empty()))
    return nullptr;
  const auto nivel = AbrirNivel("infIntermed");
  TNoXml grupo = CriarElemento("infIntermed");
  AnexarCampo(*grupo, dfe::tcStr, "YB02", "CNPJ", 14, 14, 1, i.CNPJ,
                       "CNPJ do Intermediador da Transação");
  AnexarCampo(*grupo, dfe::tcStr, "YB03", "idCadIntTran", 2, 60, 1,
                       i.idCadIntTran,
                       "Nome do usuário ou identificação do perfil do vendedor no site do "
                       "intermediador");
  return grupo;
}

TNoXml TNFeXmlWriter::Gerar_infAdic() {
  const TInfAdic& a = nfe_.InfAdic;
  if (rtl::Trim(a.infAdFisco).empty() && rtl::Trim(a.infCpl).empty() && a.obsCont.Empty() &&
      a.obsFisco.Empty() && a.procRef.Empty())
    return nullptr;
  const auto nivel = AbrirNivel("infAdic");
  TNoXml grupo = CriarElemento("infAdic");
  AnexarCampo(*grupo, dfe::tcStr, "Z02", "infAdFisco", 1, 2000, 0, a.infAdFisco,
                       "Informações adicionais de interesse do Fisco");
  AnexarCampo(*grupo, dfe::tcStr, "Z03", "infCpl", 1, 5000, 0, a.infCpl,
                       "Informações complementares de interesse do Contribuinte");
  escrita::AnexarNos(*grupo, Gerar_obsCont());
  escrita::AnexarNos(*grupo, Gerar_obsFisco());
  escrita::AnexarNos(*grupo, Gerar_procRef());
  return grupo;
}

TNosXml TNFeXmlWriter::Gerar_obsCont() {
  return EscreverObservacoes(*this, nfe_.InfAdic.obsCont, "obsCont", "Z04",
                             "Observações de interesse do Contribuite", "Z05", "Z06");
}

TNosXml TNFeXmlWriter::Gerar_obsFisco() {
  return EscreverObservacoes(*this, nfe_.InfAdic.obsFisco, "obsFisco", "Z07",
                             "Observações de interesse do Fisco", "Z08", "Z09");
}

TNosXml TNFeXmlWriter::Gerar_procRef() {
  const TprocRefCollection& processos = nfe_.InfAdic.procRef;
  TNosXml nos;
  for (const TprocRefCollectionItem& p : processos) {
    const auto nivel = AbrirNivel("procRef");
    TNoXml no = CriarElemento("procRef");
    AnexarCampo(*no, dfe::tcStr, "Z11", "nProc", 1, 60, 1, p.nProc,
                         "Identificador do processo ou ato concessório");
    AnexarCampo(*no, dfe::tcStr, "Z12", "indProc", 1, 1, 1,
                         IndicadorProcessoToStr(p.indProc), "Indicador da origem do processo");
    if (p.tpAto != taNenhum)
      AnexarCampo(*no, dfe::tcStr, "Z13", "tpAto", 2, 2, 0, TpAtoToStr(p.tpAto),
                           "Tipo do Ato Concessório");
    nos.push_back(std::move(no));
  }
  escrita::AlertarOcorrencias(*this, processos.Count(), 100, "Z10", "procRef",
                              "Observações de interesse do Fisco");
  return nos;
}

TNoXml TNFeXmlWriter::Gerar_exporta() {
  const TExporta& e = nfe_.exporta;
  // Layout 3.10 renamed the state and place of shipment and added the dispatch place.
  const bool v310 = nfe_.infNFe.Versao >= 3.10;
  const std::string& uf = v310 ? e.UFSaidaPais : e.UFembarq;
  const std::string& local = v310 ? e.xLocExporta : e.xLocEmbarq;
  if (rtl::Trim(uf).empty() && rtl::Trim(local).empty()) return nullptr;

  const char* tagUF = v310 ? "UFSaidaPais" : "UFEmbarq";
  const auto nivel = AbrirNivel("exporta");
  TNoXml grupo = CriarElemento("exporta");
  AnexarCampo(*grupo, dfe::tcStr, "ZA02", tagUF, 2, 2, 1, uf,
                       "Sigla da UF onde ocorrerá o embarque dos produtos");
  if (!dfe::UFValida(rtl::Trim(uf)))
    RegistrarAlerta("ZA02", tagUF, "Sigla da UF onde ocorrerá o embarque dos produtos",
                    "Conteúdo inválido");
  AnexarCampo(*grupo, dfe::tcStr, "ZA03", v310 ? "xLocExporta" : "xLocEmbarq",
                       1, 60, 1, local, "Local onde ocorrerá o embarque dos produtos");
  if (v310)
    AnexarCampo(*grupo, dfe::tcStr, "ZA04", "xLocDespacho", 1, 60, 0,
                         e.xLocDespacho, "Local de Despacho");
  return grupo;
}

TNoXml TNFeXmlWriter::Gerar_compra() {
  const TCompra& c = nfe_.compra;
  if (rtl::Trim(c.xNEmp).empty() && rtl::Trim(c.xPed).empty() && rtl::Trim(c.xCont).empty())
    return nullptr;
  const auto nivel = AbrirNivel("compra");
  TNoXml grupo = CriarElemento("compra");
  AnexarCampo(*grupo, dfe::tcStr, "ZB02", "xNEmp", 1, 22, 0, c.xNEmp,
                       "Nota de Empenho");
  AnexarCampo(*grupo, dfe::tcStr, "ZB03", "xPed", 1, 60, 0, c.xPed, "Pedido");
  AnexarCampo(*grupo, dfe::tcStr, "ZB04", "xCont", 1, 60, 0, c.xCont,
                       "Contrato");
  return grupo;
}

TNoXml TNFeXmlWriter::Gerar_cana() {
  const Tcana& c = nfe_.cana;
  if (rtl::Trim(c.safra).empty() && rtl::Trim(c.ref).empty() && c.fordia.Empty() &&
      c.deduc.Empty())
    return nullptr;
  const auto nivel = AbrirNivel("cana");
  TNoXml grupo = CriarElemento("cana");
  auto campo = [this, &grupo](auto&&... args) { AnexarCampo(*grupo, args...); };
  campo(dfe::tcStr, "ZC02", "safra", 4, 9, 0, c.safra, "Identificação da safra");
  campo(dfe::tcStr, "ZC03", "ref", 4, 9, 0, c.ref, "Mês e ano de referência");
  escrita::AnexarNos(*grupo, Gerar_forDia());
  campo(dfe::tcDe10, "ZC07", "qTotMes", 1, 21, 1, c.qTotMes, "Quantidade Total do Mês");
  campo(dfe::tcDe10, "ZC08", "qTotAnt", 1, 21, 1, c.qTotAnt, "Quantidade Total Anterior");
  campo(dfe::tcDe10, "ZC09", "qTotGer", 1, 21, 1, c.qTotGer, "Quantidade Total Geral");
  escrita::AnexarNos(*grupo, Gerar_deduc());
  campo(dfe::tcDe2, "ZC13", "vFor", 1, 15, 1, c.vFor, "Valor dos Fornecimentos");
  campo(dfe::tcDe2, "ZC14", "vTotDed", 1, 15, 1, c.vTotDed, "Valor Total da Dedução");
  campo(dfe::tcDe2, "ZC15", "vLiqFor", 1, 15, 1, c.vLiqFor, "Valor Líquido dos Fornecimentos");
  return grupo;
}

TNosXml TNFeXmlWriter::Gerar_forDia() {
  const TForDiaCollection& dias = nfe_.cana.Ler().fordia;
  escrita::AlertarOcorrencias(*this, dias.Count(), 31, "ZC04", "forDia",
                              "Grupo de Fornecimento diário de cana");
  TNosXml nos;
  for (const TForDiaCollectionItem& d : dias) {
    const auto nivel = AbrirNivel("forDia");
    TNoXml no = CriarElemento("forDia");
    no->SetAttribute("dia", rtl::IntToStr(d.dia));
    AnexarCampo(*no, dfe::tcDe10, "ZC06", "qtde", 11, 21, 1, d.qtde,
                         "Quantidade");
    nos.push_back(std::move(no));
  }
  return nos;
}

TNosXml TNFeXmlWriter::Gerar_deduc() {
  const TDeducCollection& deducoes = nfe_.cana.Ler().deduc;
  escrita::AlertarOcorrencias(*this, deducoes.Count(), 10, "ZC10", "deduc",
                              "Grupo de Deduções – Taxas e Contribuições");
  TNosXml nos;
  for (const TDeducCollectionItem& d : deducoes) {
    const auto nivel = AbrirNivel("deduc");
    TNoXml no = CriarElemento("deduc");
    AnexarCampo(*no, dfe::tcStr, "ZC11", "xDed", 1, 60, 1, d.xDed,
                         "Descrição da Dedução");
    AnexarCampo(*no, dfe::tcDe2, "ZC12", "vDed", 1, 15, 1, d.vDed,
                         "Valor da Dedução");
    nos.push_back(std::move(no));
  }
  return nos;
}

TNoXml TNFeXmlWriter::Gerar_infRespTec() {
  const TinfRespTec& r = nfe_.infRespTec;
  if (r.CNPJ.empty()) return nullptr;
  const auto nivel = AbrirNivel("infRespTec");
  TNoXml grupo = CriarElemento("infRespTec");
  auto campo = [this, &grupo](auto&&... args) { AnexarCampo(*grupo, args...); };
  grupo->AppendLeaf(EscreverCampoCNPJ("#82", r.CNPJ, 1058, true));
  campo(dfe::tcStr, "#083", "xContato", 2, 60, 1, r.xContato, "Nome da pessoa a ser contatada");
  campo(dfe::tcStr, "#084", "email", 6, 60, 1, r.email, "Endereço de E-mail");
  campo(dfe::tcStr, "#085", "fone", 7, 12, 1, r.fone, "Telefone");
  // The CSRT itself is a secret: only its hash with this run's key reaches the document.
  // Without one configured, a note read keeps the hash it came with.
  constexpr const char* kDescId = "Identificador do código de segurança do responsável técnico";
  constexpr const char* kDescHash = "Hash do token do código de segurança do responsável técnico";
  if (idCSRT_ != 0 && !csrt_.empty()) {
    campo(dfe::tcInt, "#086", "idCSRT", 2, 2, 1, idCSRT_, kDescId);
    campo(dfe::tcStr, "#087", "hashCSRT", 28, 28, 1, dfe::HashCSRTBase64(csrt_, FpChaveNFe),
          kDescHash);
  } else if (!rtl::Trim(r.hashCSRT).empty()) {
    campo(dfe::tcInt, "#086", "idCSRT", 2, 2, 1, r.idCSRT, kDescId);
    campo(dfe::tcStr, "#087", "hashCSRT", 28, 28, 1, r.hashCSRT, kDescHash);
  }
  return grupo;
}

TNoXml TNFeXmlWriter::Gerar_infSolicNFF() {
  const TinfSolicNFF& s = nfe_.infSolicNFF;
  if (rtl::Trim(s.xSolic).empty()) return nullptr;
  const auto nivel = AbrirNivel("infSolicNFF");
  TNoXml grupo = CriarElemento("infSolicNFF");
  AnexarCampo(*grupo, dfe::tcStr, "ZG02", "xSolic", 2, 5000, 1, s.xSolic,
                       "Solicitação do pedido de emissão da NFF");
  return grupo;
}

TNoXml TNFeXmlWriter::Gerar_protNFe() {
  const TProtocoloDFe& p = nfe_.procNFe;
  const double versao = nfe_.infNFe.Versao;
  const auto nivel = AbrirNivel("protNFe");
  TNoXml prot = CriarElemento("protNFe");
  prot->SetAttribute("versao", rtl::FormatFloat("0.00", versao, rtl::TFormatSettings::Invariant()));
  const auto nivelInf = AbrirNivel("infProt");
  TNoXml inf = CriarElemento("infProt");
  // The authority's own identifier of the protocol, kept as it came.
  if (!p.Id.empty()) inf->SetAttribute("Id", p.Id);
  AnexarTexto(*this, *inf, "tpAmb", dfe::TipoAmbienteToStr(p.tpAmb));
  AnexarTexto(*this, *inf, "verAplic", p.verAplic);
  AnexarTexto(*this, *inf, "chNFe", p.chDFe);
  // Layout 3.10 added the offset; a protocol without a receipt time leaves the element empty.
  std::string recebimento;
  if (p.dhRecbto != 0)
    recebimento = versao >= 3.10 ? escrita::DataHoraComFuso(p.dhRecbto, nfe_.Ide.cUF,
                                                            timeZoneConf_, p.dhRecbtoFuso)
                                 : escrita::DataHoraSemFuso(p.dhRecbto);
  AnexarTexto(*this, *inf, "dhRecbto", recebimento);
  AnexarTexto(*this, *inf, "nProt", p.nProt);
  if (!p.digVal.empty()) AnexarTexto(*this, *inf, "digVal", p.digVal);
  AnexarTexto(*this, *inf, "cStat", rtl::IntToStr(p.cStat));
  AnexarTexto(*this, *inf, "xMotivo", p.xMotivo);
  // The authority's message goes as a pair, or not at all.
  if (!rtl::Trim(p.xMsg).empty()) {
    AnexarTexto(*this, *inf, "cMsg", rtl::IntToStr(p.cMsg));
    AnexarTexto(*this, *inf, "xMsg", p.xMsg);
  }
  prot->AppendChild(std::move(inf));
  return prot;
}

TNoXml TNFeXmlWriter::Gerar_infPAA() {
  const TinfPAA& paa = nfe_.infPAA;
  if (nfe_.infNFe.Versao < 4.00 || rtl::Trim(paa.CNPJPAA).empty()) return nullptr;
  const auto nivel = AbrirNivel("infPAA");
  TNoXml grupo = CriarElemento("infPAA");
  constexpr const char* kDescCNPJ = "CNPJ do Provedor de Assinatura e Autorização";
  AnexarCampo(*grupo, dfe::tcStr, "#90", "CNPJPAA", 14, 14, 1, paa.CNPJPAA,
                       kDescCNPJ);
  if (!dfe::CNPJValido(rtl::Trim(paa.CNPJPAA)))
    RegistrarAlerta("#90", "CNPJPAA", kDescCNPJ, "Conteúdo inválido");
  const auto nivelAssinatura = AbrirNivel("PAASignature");
  TNoXml assinatura = CriarElemento("PAASignature");
  AnexarCampo(*assinatura, dfe::tcStr, "#92", "SignatureValue", 1, 1000, 1,
                       paa.SignatureValue, "Assinatura do PAA");
  const auto nivelChave = AbrirNivel("RSAKeyValue");
  TNoXml chave = CriarElemento("RSAKeyValue");
  AnexarCampo(*chave, dfe::tcStr, "#94", "Modulus", 1, 1000, 1, paa.Modulus,
                       "Módulo da chave pública do PAA");
  AnexarCampo(*chave, dfe::tcStr, "#95", "Exponent", 1, 20, 1, paa.Exponent,
                       "Expoente da chave pública do PAA");
  assinatura->AppendChild(std::move(chave));
  grupo->AppendChild(std::move(assinatura));
  return grupo;
}

}  // namespace nfe
