// The asynchronous and synchronous lote sends and the NFS-e generation.
#include "fiscal/core/gerador.h"
#include "fiscal/core/xml_writer.h"
#include "fiscal/nfse_legacy/nfse_g.h"
#include "fiscal/nfse_legacy/nfse_g_internal.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/strings.h"

namespace nfse_legacy {

using detail::DataTexto;
using detail::EscaparXml;
using detail::Em;

namespace {

// The RPS list element around the prepared RPS.
std::string ListaRps(const std::string& prefixo4, const std::string& notas) {
  return "<" + prefixo4 + "ListaRps>" + notas + "</" + prefixo4 + "ListaRps>";
}

}  // namespace

void TNFSeG::EscreverLoteRpsPadrao() {
  const TnfseProvedor p = Provedor;
  if (p == proSigep) EscreverCredenciaisSigep();
  if (p == proElotech) {
    Grupo("IdentificacaoRequerente", Prefixo4);
    EscreverCpfCnpj(CNPJ(), true, false, Prefixo4);
    Campo("InscricaoMunicipal", IM, 1, 15, true, Prefixo4);
    CampoSecreto("Senha", SenhaWeb, 1, 5, true, Prefixo4);
    Campo("Homologa", TextoTransacao(), 1, 1, true, Prefixo4);
    FimGrupo("IdentificacaoRequerente", Prefixo4);
  }
  const std::string atributos = Em(p, {proCoplan, proSIAPNet})
                                    ? faVersao_ + faIdentificador_
                                    : faIdentificador_ + faVersao_ + faNameSpace_;
  Grupo("LoteRps" + atributos, Prefixo3);
  Campo("NumeroLote", NumeroLote, 1, 15, true, Prefixo4);
  EscreverCpfCnpj(CNPJ(), VersaoNFSe != ve100 || p == proISSNet, p == proSiapSistemas, Prefixo4);
  if (!(IM.empty() && p == proBetha)) Campo("InscricaoMunicipal", IM, 1, 15, true, Prefixo4);
  if (p == proAdm) {
    EscreverCredenciaisAdm(Prefixo4);
    Campo("QuantidadeRps", QtdeNotas, 1, 2, true, Prefixo4, dfe::tcInt);
    Campo("Resposta", Resposta, 1, 1, true, Prefixo4, dfe::tcInt);
  } else {
    Campo("QuantidadeRps", QtdeNotas, 1, 2, true, Prefixo4, dfe::tcInt);
  }
  Texto(ListaRps(Prefixo4, Notas));
  FimGrupo("LoteRps", Prefixo3);
}

void TNFSeG::EscreverLoteCONAM() {
  dfe::TGeradorOpcoes& o = Gerador().Opcoes();
  const char decimal = o.DecimalChar;
  o.DecimalChar = ',';
  Grupo("Sdt_processarpsin xmlns=\"NFe\"", "");
  EscreverLoginCONAM();
  Grupo("SDTRPS", "");
  Campo("Ano", DataTexto("yyyy", DataInicial), 1, 4, false, "");
  Campo("Mes", DataTexto("mm", DataInicial), 1, 2, false, "");
  Campo("CPFCNPJ", CNPJ(), 1, 14, false, "");
  Campo("DTIni", DataTexto("dd/mm/yyyy", DataInicial), 1, 10, false, "");
  Campo("DTFin", DataTexto("dd/mm/yyyy", DataFinal), 1, 10, false, "");
  if (OptanteSimples == snNao) {
    int tipo = 0;
    switch (ExigibilidadeISS) {
      case exiExigivel: tipo = 1; break;
      case exiNaoIncidencia:
      case exiIsencao:
      case exiImunidade: tipo = 2; break;
      case exiSuspensaDecisaoJudicial:
      case exiSuspensaProcessoAdministrativo: tipo = 3; break;
      case exiExportacao: tipo = 5; break;
      case exiISSFixo: break;
    }
    if (tipo != 0) Campo("TipoTrib", tipo, 1, 1, false, "", dfe::tcInt);
  } else {
    Campo("TipoTrib", 4, 1, 1, false, "", dfe::tcInt);
    Campo("DtAdeSN", DataTexto("dd/mm/yyyy", DataOptanteSimples), 1, 10, false, "");
    Campo("AlqIssSN_IP", AliquotaSN, 1, 6, false, "", dfe::tcDe2);
  }
  Campo("Versao", "2.00", 1, 4, false, "");
  Grupo("Reg20", "");
  Texto(Notas);
  FimGrupo("Reg20", "");
  Grupo("Reg90", "");
  Campo("QtdRegNormal", std::to_string(QtdeNotas), 1, 5, true, "");
  Campo("ValorNFS", ValorTotalServicos, 1, 16, true, "", dfe::tcDe2);
  Campo("ValorISS", ValorIss, 1, 16, true, "", dfe::tcDe2);
  Campo("ValorDed", ValorTotalDeducoes, 1, 16, true, "", dfe::tcDe2);
  Campo("ValorIssRetTom", ValorIssRetido, 1, 16, true, "", dfe::tcDe2);
  Campo("ValorTributos", ValorTotalTributos, 1, 16, true, "", dfe::tcDe2);
  Campo("QtdReg30", std::to_string(QtdTributos), 1, 5, true, "");
  FimGrupo("Reg90", "");
  FimGrupo("SDTRPS", "");
  FimGrupo("Sdt_processarpsin", "");
  o.DecimalChar = decimal;
}

std::string TNFSeG::Gera_DadosMsgEnviarLote() {
  Iniciar();
  const TnfseProvedor p = Provedor;
  if (p == proNenhum) return "";

  if (Em(p, {proIssDSF, proCTA, proSiat})) {
    AbrirCabecalhoDSF();
    Campo("CPFCNPJRemetente", CNPJ(), 11, 14, true, "");
    Campo("RazaoSocialRemetente", RazaoSocial, 1, 14, true, "");
    Campo("transacao", TextoTransacao(), 1, 14, true, "");
    Campo("dtInicio", DataInicial, 1, 10, true, "", dfe::tcDat);
    Campo("dtFim", DataFinal, 1, 10, true, "", dfe::tcDat);
    Campo("QtdRPS", QtdeNotas, 1, 14, true, "", dfe::tcInt);
    Campo("ValorTotalServicos", ValorTotalServicos, 1, 14, true, "", dfe::tcDe2);
    Campo("ValorTotalDeducoes", ValorTotalDeducoes, 1, 14, true, "", dfe::tcDe2);
    Campo("Versao", VersaoXML, 1, 5, true, "");
    Campo("MetodoEnvio", "WS", 1, 2, true, "");
    FimGrupo("Cabecalho", "");
    Texto("<Lote" + faIdentificador_ + ">" + Notas + "</Lote>");
  } else if (p == proEquiplano) {
    Grupo("lote", "");
    Campo("nrLote", NumeroLote, 1, 15, true, "");
    Campo("qtRps", QtdeNotas, 1, 14, true, "", dfe::tcInt);
    Campo("nrVersaoXml", VersaoXML, 1, 5, true, "");
    Grupo("prestador", "");
    Campo("nrCnpj", CNPJ(), 14, 14, true, "");
    Campo("nrInscricaoMunicipal", IM, 1, 15, true, "");
    Campo("isOptanteSimplesNacional", SimNaoToStr(OptanteSimples), 1, 14, true, "");
    Campo("idEntidade", CodigoEntidadeEquiplano(), 1, 3, true, "");
    FimGrupo("prestador", "");
    Texto("<listaRps>" + Notas + "</listaRps>");
    FimGrupo("lote", "");
  } else if (Em(p, {proAgili, proAgiliv2})) {
    const bool v1 = VersaoNFSe == ve100;
    if (v1) Campo("UnidadeGestora", CNPJPrefeitura(), 14, 14, true, "");
    Grupo("LoteRps", Prefixo3);
    Campo("NumeroLote", NumeroLote, 1, 15, true, Prefixo4);
    if (v1) Grupo("IdentificacaoPrestador", Prefixo4);
    if (v1) CampoSecreto("ChaveDigital", ChaveAcessoPrefeitura, 1, 32, true, Prefixo4);
    EscreverCpfCnpj(CNPJ(), true, false, Prefixo4);
    Campo("InscricaoMunicipal", IM, 1, 15, true, Prefixo4);
    if (v1) FimGrupo("IdentificacaoPrestador", Prefixo4);
    Campo("QuantidadeRps", QtdeNotas, 1, 2, true, Prefixo4, dfe::tcInt);
    Texto(ListaRps(Prefixo4, Notas));
    FimGrupo("LoteRps", Prefixo3);
    if (v1) Campo("Versao", "1.00", 4, 4, true, Prefixo3);
  } else if (p == proEL) {
    Grupo("LoteRps" + faNameSpace_, "");
    Campo("Id", IdLote(), 13, 32, true, "");
    Campo("NumeroLote", NumeroLote, 1, 14, true, "");
    Campo("QuantidadeRps", QtdeNotas, 1, 2, true, "", dfe::tcInt);
    Grupo("IdentificacaoPrestador", "");
    Campo("CpfCnpj", CNPJ(), 11, 14, true, "");
    Campo("IndicacaoCpfCnpj", CNPJ().size() == 14 ? "2" : "1", 1, 1, true, "");
    Campo("InscricaoMunicipal", IM, 1, 15, true, "");
    FimGrupo("IdentificacaoPrestador", "");
    Texto("<ListaRps>" + Notas + "</ListaRps>");
    FimGrupo("LoteRps", "");
  } else if (Em(p, {proInfisc, proInfiscv11})) {
    Grupo("envioLote versao=\"1.0\"", Prefixo3);
    Campo("CNPJ", CNPJ(), 1, 14, true, Prefixo3);
    Campo("dhTrans", rtl::FormatDateTime("yyyy-mm-dd hh:nn:ss", rtl::Now()), 1, 19, true,
          Prefixo3);
    Texto(Notas);
    FimGrupo("envioLote", Prefixo3);
  } else if (p == proNFSeBrasil) {
    Grupo("LoteRps codMunicipio=\"" + std::to_string(CodMunicipio) + "\"" + faVersao_ +
              faIdentificador_,
          Prefixo3);
    Campo("NumeroLote", NumeroLote, 1, 15, true, Prefixo4);
    Campo("Cnpj", CNPJ(), 14, 14, true, Prefixo4);
    Campo("InscricaoMunicipal", IM, 1, 15, true, Prefixo4);
    Campo("QuantidadeRps", QtdeNotas, 1, 2, true, Prefixo4, dfe::tcInt);
    Texto(ListaRps(Prefixo4, Notas));
    FimGrupo("LoteRps", Prefixo3);
  } else if (p == proCONAM) {
    EscreverLoteCONAM();
  } else if (p == proGoverna) {
    Grupo("LoteRps", Prefixo4);
    Campo("CodCadBic", IM, 1, 15, true, Prefixo3);
    Campo("VrsArq", CodMunicipio == 3104007 ? "4" : "1", 1, 1, true, Prefixo3);
    CampoSecreto("ChvAcs", ChaveAcessoPrefeitura, 30, 30, true, Prefixo3);
    Texto(Notas);
    FimGrupo("LoteRps", Prefixo4);
  } else if (Em(p, {proSP, proNotaBlu})) {
    dfe::TGeradorOpcoes& o = Gerador().Opcoes();
    o.SuprimirDecimais = true;
    AbrirCabecalhoSP();
    Campo("transacao", TextoTransacao(), 1, 5, false, "");
    Campo("dtInicio", DataInicial, 1, 10, true, "", dfe::tcDat);
    Campo("dtFim", DataFinal, 1, 10, true, "", dfe::tcDat);
    Campo("QtdRPS", QtdeNotas, 1, 14, true, "", dfe::tcInt);
    Campo("ValorTotalServicos", ValorTotalServicos, 1, 15, true, "", dfe::tcDe2);
    Campo("ValorTotalDeducoes", ValorTotalDeducoes, 1, 15, true, "", dfe::tcDe2);
    FimGrupo("Cabecalho", "");
    Texto(Notas);
    o.SuprimirDecimais = false;
  } else if (Em(p, {proSMARAPD, proIPM, proGiap})) {
    Texto("<GerarNfseEnvio>" + Notas + "</GerarNfseEnvio>");
  } else if (Em(p, {proSmarAPDABRASF, proActconv204, proELv2, proGiss, proTcheInfov2,
                    proISSJoinville, proAbacov2})) {
    const bool joinville = Em(p, {proISSJoinville, proAbacov2});
    Grupo("LoteRps" + (joinville ? faVersao_ + faIdentificador_
                                 : faIdentificador_ + faVersao_ + faNameSpace_),
          Prefixo3);
    Campo("NumeroLote", NumeroLote, 1, 15, true, Prefixo4);
    Grupo("Prestador", Prefixo4);
    EscreverCpfCnpj(CNPJ(), true, false, Prefixo4);
    Campo("InscricaoMunicipal", IM, 1, 15, !joinville, Prefixo4);
    FimGrupo("Prestador", Prefixo4);
    Campo("QuantidadeRps", QtdeNotas, 1, 2, true, Prefixo4, dfe::tcInt);
    Texto(ListaRps(Prefixo4, Notas));
    FimGrupo("LoteRps", Prefixo3);
  } else if (p == proAssessorPublico) {
    const rtl::TDateTime agora = rtl::Now();
    EscreverPedidoAssessor(
        "1", "<NFSE><IDENTIFICACAO><MESCOMP>" + rtl::FormatDateTime("mm", agora) +
                 "</MESCOMP><ANOCOMP>" + rtl::FormatDateTime("yyyy", agora) +
                 "</ANOCOMP><INSCRICAO>" + EscaparXml(IM) + "</INSCRICAO><VERSAO>" +
                 EscaparXml(VersaoXML) + "</VERSAO></IDENTIFICACAO><NOTAS>" + Notas +
                 "</NOTAS></NFSE>");
  } else if (p == proGeisWeb) {
    Campo("CnpjCpf", CNPJ(), 1, 15, true, "");
    Campo("NumeroLote", NumeroLote, 1, 15, true, "");
    Texto(Notas);
  } else {
    EscreverLoteRpsPadrao();
  }
  return Resultado();
}

std::string TNFSeG::Gera_DadosMsgEnviarSincrono() {
  if (Em(Provedor, {proNenhum, proTiplan, proISSNet, proWebISS, proGINFES, proProdemge,
                    proAbaco, proBetha, proEquiplano, proISSIntel, proGovBR, proRecife,
                    proSimplISS, proThema, proRJ, proPublica, proBetim, proFISSLex,
                    proIssCuritiba, proBHISS, proNatal, proProdata, proAgili, proFreire,
                    proSpeedGov, proPronim, proSalvador, proDBSeller, proLexsom, proABRASFv1,
                    proABRASFv2, proNFSeBrasil, proTinus})) {
    Iniciar();
    return "";
  }
  return Gera_DadosMsgEnviarLote();
}

std::string TNFSeG::Gera_DadosMsgGerarNFSe() {
  Iniciar();
  const TnfseProvedor p = Provedor;
  if (Em(p, {proNenhum, proTiplan, proISSNet, proGINFES, proIssDSF, proProdemge, proAbaco,
             proBetha, proEquiplano, proISSIntel, proGovBR, proSimplISS, proThema, proRJ,
             proBetim, proFISSLex, proIssCuritiba, proNatal, proSpeedGov, proPronim,
             proActcon, proInfisc, proSalvador, proDBSeller, proLexsom, proABRASFv1,
             proABRASFv2, proNFSeBrasil, proTinus, proSiam, proInfiscv11, proDSFSJC, proSiat,
             proEL}))
    return "";

  if (Em(p, {proWebISS, proBHISS})) {
    Grupo("LoteRps" + faIdentificador_ + faVersao_, Prefixo3);
    Campo("NumeroLote", NumeroLote, 1, 15, true, Prefixo4);
    Campo("Cnpj", CNPJ(), 14, 14, true, Prefixo4);
    Campo("InscricaoMunicipal", IM, 1, 15, true, Prefixo4);
    Campo("QuantidadeRps", QtdeNotas, 1, 2, true, Prefixo4, dfe::tcInt);
    Texto(ListaRps(Prefixo4, Notas));
    FimGrupo("LoteRps", Prefixo3);
  } else if (p == proAgili) {
    Campo("UnidadeGestora", CNPJPrefeitura(), 14, 14, true, "");
    Texto(Notas);
  } else if (Em(p, {proSP, proNotaBlu})) {
    AbrirCabecalhoSP();
    FimGrupo("Cabecalho", "");
    Texto(Notas);
  } else if (p == proSigep) {
    EscreverCredenciaisSigep();
    Texto(Notas);
  } else if (p == proSiapSistemas) {
    // The provider wants the generation's RPS under the lote's name.
    Notas = rtl::StringReplace(Notas, "<Rps><InfDeclaracao", "<LoteRps><InfDeclaracao", 0);
    Notas = rtl::StringReplace(Notas, "Servico></Rps>", "Servico></LoteRps>", 0);
    Texto(Notas);
  } else {
    Texto(Notas);
  }
  return Resultado();
}

}  // namespace nfse_legacy
