// The lote-situation query, the lote query and the URL query.
#include "fiscal/core/gerador.h"
#include "fiscal/core/xml_writer.h"
#include "fiscal/nfse_legacy/nfse_g.h"
#include "fiscal/nfse_legacy/nfse_g_internal.h"

namespace nfse_legacy {

using detail::EscaparXml;
using detail::Em;

namespace {

// The providers that offer neither the lote-situation query nor the URL query.
bool SemConsultaSituacao(TnfseProvedor p) {
  return Em(p, {proNenhum, profintelISS, proSaatri, proGoiania, proISSDigital, proISSe, pro4R,
                proGovDigital, proFiorilli, proCoplan, proProdata, proAgili, proVirtual, proPVH,
                proFreire, proVitoria, ProTecnos, proSisPMJP, proSystemPro, proABRASFv1,
                proABRASFv2, proSiam, proFriburgo});
}

}  // namespace

std::string TNFSeG::Gera_DadosMsgConsSitLote() {
  Iniciar();
  const TnfseProvedor p = Provedor;
  if (SemConsultaSituacao(p) || Em(p, {proIssDSF, proSiat})) return "";

  if (p == proEquiplano) {
    EscreverPrestadorEquiplano();
    Campo("nrLoteRps", NumeroLote, 1, 14, true, "");
  } else if (p == proEL) {
    Campo("identificacaoPrestador", CNPJ(), 11, 14, true, "");
    Campo("numeroProtocolo", Protocolo, 1, 50, true, "");
  } else if (Em(p, {proInfisc, proInfiscv11})) {
    Campo("CNPJ", CNPJ(), 14, 14, true, "");
    Campo("cLote", Protocolo, 1, 15, true, "");
  } else if (p == proNFSeBrasil) {
    Texto(Protocolo);
  } else if (p == proCONAM) {
    Grupo("Sdt_consultaprotocoloin xmlns=\"NFe\"", "");
    Literal("Protocolo", Protocolo);
    EscreverLoginCONAM();
    FimGrupo("Sdt_consultaprotocoloin", "");
  } else if (Em(p, {proSP, proNotaBlu})) {
    AbrirCabecalhoSP();
    Campo("NumeroLote", NumeroLote, 1, 14, true, "");
    Campo("InscricaoPrestador", IM, 1, 15, true, "");
    FimGrupo("Cabecalho", "");
  } else if (p == proAssessorPublico) {
    EscreverPedidoAssessor("3", "<NFSE><IDENTIFICACAO><INSCRICAO>" + EscaparXml(IM) +
                                    "</INSCRICAO><LOTE>" + EscaparXml(NumeroLote) +
                                    "</LOTE></IDENTIFICACAO></NFSE>");
  } else if (p == proPublica) {
    // Its Prestador carries an attribute of its own in place of the namespace.
    Grupo("Prestador " + Identificador + "=\"Ass_" + CNPJ() + IM + "\"", Prefixo3);
    EscreverCpfCnpj(CNPJ(), GrupoCpfCnpj(proISSNet, proActcon), false, Prefixo4);
    Campo("InscricaoMunicipal", IM, 1, 15, true, Prefixo4);
    FimGrupo("Prestador", Prefixo3);
    EscreverProtocolo(Prefixo3);
  } else {
    EscreverPrestador(false, false);
    EscreverProtocolo(Prefixo3);
  }
  return Resultado();
}

std::string TNFSeG::Gera_DadosMsgConsLote() {
  Iniciar();
  const TnfseProvedor p = Provedor;
  if (Em(p, {proNenhum, proABRASFv1, proABRASFv2, proInfisc, proInfiscv11})) return "";

  if (Em(p, {proIssDSF, proCTA, proSiat})) {
    AbrirCabecalhoDSF();
    Campo("CPFCNPJRemetente", CNPJ(), 11, 14, true, "");
    Campo("Versao", VersaoXML, 1, 5, true, "");
    Campo("NumeroLote", p == proCTA ? Protocolo : NumeroLote, 1, 14, true, "");
    FimGrupo("Cabecalho", "");
  } else if (p == proEquiplano) {
    EscreverPrestadorEquiplano();
    Campo("nrLoteRps", NumeroLote, 1, 14, true, "");
  } else if (Em(p, {proAgili, proAgiliv2})) {
    Grupo("IdentificacaoPrestador", "");
    CampoSecreto("ChaveDigital", ChaveAcessoPrefeitura, 1, 32, true, "");
    EscreverCpfCnpj(CNPJ(), true, false, "");
    Campo("InscricaoMunicipal", IM, 1, 15, true, "");
    FimGrupo("IdentificacaoPrestador", "");
    EscreverProtocolo("");
    if (VersaoNFSe == ve100) Campo("Versao", "1.00", 4, 4, true, "");
  } else if (p == proEL) {
    Campo("identificacaoPrestador", CNPJ(), 11, 14, true, "");
    Campo("numeroProtocolo", Protocolo, 1, 50, true, "");
  } else if (p == proNFSeBrasil) {
    Texto(Protocolo);
  } else if (p == proCONAM) {
    Grupo("Sdt_consultanotasprotocoloin xmlns=\"NFe\"", "");
    Literal("Protocolo", Protocolo);
    EscreverLoginCONAM();
    FimGrupo("Sdt_consultanotasprotocoloin", "");
  } else if (Em(p, {proSP, proNotaBlu})) {
    AbrirCabecalhoSP();
    Campo("NumeroLote", NumeroLote, 1, 14, true, "");
    FimGrupo("Cabecalho", "");
  } else if (p == proSMARAPD) {
    Texto("<recibo><codrecibo>" + EscaparXml(Protocolo) + "</codrecibo></recibo>");
  } else if (p == proIPM) {
    Grupo("nfse", "");
    Grupo("pesquisa", "");
    Campo("codigo_autenticidade", Protocolo, 1, 16, false, "");
    Campo("numero", "", 0, 9, true, "");
    Campo("serie", "", 0, 1, true, "");
    Campo("cadastro", "", 0, 9, true, "");
    FimGrupo("pesquisa", "");
    FimGrupo("nfse", "");
  } else if (p == proAssessorPublico) {
    EscreverPedidoAssessor("3", "<NFSE><IDENTIFICACAO><INSCRICAO>" + EscaparXml(IM) +
                                    "</INSCRICAO><LOTE>" + EscaparXml(NumeroLote) +
                                    "</LOTE></IDENTIFICACAO></NFSE>");
  } else if (p == proGeisWeb) {
    Campo("CnpjCpf", CNPJ(), 1, 15, true, "");
    Grupo("Consulta", "");
    Campo("CnpjCpfPrestador", CNPJ(), 1, 15, true, "");
    Campo("NumeroLote", NumeroLote, 1, 15, true, "");
    FimGrupo("Consulta", "");
  } else {
    if (p == proSigep) EscreverCredenciaisSigep();
    EscreverPrestador(false, true);
    EscreverProtocolo(Prefixo3);
  }
  return Resultado();
}

std::string TNFSeG::Gera_DadosMsgConsURLNFSe() {
  Iniciar();
  if (SemConsultaSituacao(Provedor)) return "";
  EscreverPrestador(true, false);
  Campo("Numero", NumeroNFSe, 1, 15, true, Prefixo3);
  Campo("CodigoTributacaoMunicipio", CodigoTribMun, 1, 20, false, Prefixo3);
  return Resultado();
}

}  // namespace nfse_legacy
