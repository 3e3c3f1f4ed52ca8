// The request builder: the exact messages of the forms the providers' manuals fix (prefixes,
// order, attributes, sizes and their alerts), the derived lote ids, the providers that offer
// no such operation, the escaping of literal elements, and the ABRASF messages judged by
// the official schemas.
#include "fiscal/nfse_legacy/nfse_g.h"

#include <gtest/gtest.h>

#include <string>

#include "fiscal/core/gerador.h"
#include "fiscal/nfse_legacy/tests/nfse_legacy_teste.h"
#include "platform/rtl/datetime.h"
#include "tests/support/test_support.h"

namespace nfse_legacy {
namespace {

constexpr const char* kCNPJ = "12345678000195";

// A builder of one provider with the shared inputs of a lote of the certificate's company.
struct TConstrutor {
  explicit TConstrutor(TnfseProvedor p, TVersaoNFSe v = ve100) {
    g.Provedor = p;
    g.VersaoNFSe = v;
    g.SetCNPJ(kCNPJ);
    g.IM = "1234";
    g.NumeroLote = "7";
    g.NumeroRps = "15";
    g.SerieRps = "A";
    g.TipoRps = "1";
    g.Protocolo = "PROT9";
    g.NumeroNFSe = "88";
  }
  TNFSeG g;
};

std::string Alertas(TNFSeG& g) { return g.Gerador().ListaDeAlertas().Text(); }

TEST(NFSeGConsultaPorRps, GinfesComPrefixos) {
  TConstrutor c(proGINFES);
  c.g.Prefixo3 = "ns3:";
  c.g.Prefixo4 = "ns4:";
  EXPECT_EQ(c.g.Gera_DadosMsgConsNFSeRPS(),
            "<ns3:IdentificacaoRps><ns4:Numero>15</ns4:Numero><ns4:Serie>A</ns4:Serie>"
            "<ns4:Tipo>1</ns4:Tipo></ns3:IdentificacaoRps><ns3:Prestador>"
            "<ns4:Cnpj>12345678000195</ns4:Cnpj><ns4:InscricaoMunicipal>1234</ns4:InscricaoMunicipal>"
            "</ns3:Prestador>");
  EXPECT_FALSE(c.g.PossuiAlertas());

  c.g.VersaoNFSe = ve200;
  c.g.SetCNPJ("123.456.789-09");
  EXPECT_EQ(c.g.Gera_DadosMsgConsNFSeRPS(),
            "<ns3:IdentificacaoRps><ns4:Numero>15</ns4:Numero><ns4:Serie>A</ns4:Serie>"
            "<ns4:Tipo>1</ns4:Tipo></ns3:IdentificacaoRps><ns3:Prestador><ns4:CpfCnpj>"
            "<ns4:Cpf>12345678909</ns4:Cpf></ns4:CpfCnpj>"
            "<ns4:InscricaoMunicipal>1234</ns4:InscricaoMunicipal></ns3:Prestador>");
}

TEST(NFSeGConsultaPorRps, VariantesDosProvedores) {
  TConstrutor betha(proBetha);
  betha.g.Prefixo3 = "ns3:";
  betha.g.IM.clear();
  EXPECT_EQ(betha.g.Gera_DadosMsgConsNFSeRPS(),
            "<IdentificacaoRps><Numero>15</Numero><Serie>A</Serie><Tipo>1</Tipo>"
            "</IdentificacaoRps><Prestador><Cnpj>12345678000195</Cnpj></Prestador>");

  TConstrutor simpl(proSimplISS);
  simpl.g.NameSpaceDad = "xmlns=\"http://simpl\"";
  EXPECT_EQ(simpl.g.Gera_DadosMsgConsNFSeRPS(),
            "<IdentificacaoRps xmlns=\"http://simpl\"><Numero>15</Numero><Serie>A</Serie>"
            "<Tipo>1</Tipo></IdentificacaoRps><Prestador xmlns=\"http://simpl\">"
            "<Cnpj>12345678000195</Cnpj><InscricaoMunicipal>1234</InscricaoMunicipal></Prestador>");

  TConstrutor mega(proMegaSoft, ve200);
  EXPECT_EQ(mega.g.Gera_DadosMsgConsNFSeRPS().find(
                "<IdentificacaoRps><Numero>15</Numero></IdentificacaoRps><Prestador>"),
            0u);

  TConstrutor semSerie(proWebISS);
  semSerie.g.SerieRps.clear();
  EXPECT_NE(semSerie.g.Gera_DadosMsgConsNFSeRPS().find("<Numero>15</Numero><Serie/><Tipo>"),
            std::string::npos);
  EXPECT_TRUE(semSerie.g.PossuiAlertas());
  EXPECT_NE(Alertas(semSerie.g).find("Nenhum valor informado"), std::string::npos);

  for (TnfseProvedor p : {proInfisc, proNFSeBrasil, proABRASFv2, proSiam, proNenhum}) {
    TConstrutor vazio(p);
    EXPECT_EQ(vazio.g.Gera_DadosMsgConsNFSeRPS(), "") << p;
  }

  TConstrutor sp(proSP);
  sp.g.VersaoDados = "1";
  EXPECT_EQ(sp.g.Gera_DadosMsgConsNFSeRPS(),
            "<Cabecalho Versao=\"1\" xmlns=\"\"><CPFCNPJRemetente><CNPJ>12345678000195</CNPJ>"
            "</CPFCNPJRemetente></Cabecalho><Detalhe xmlns=\"\"><ChaveRPS>"
            "<InscricaoPrestador>1234</InscricaoPrestador><SerieRPS>A</SerieRPS>"
            "<NumeroRPS>15</NumeroRPS></ChaveRPS></Detalhe>");

  TConstrutor equiplano(proEquiplano);
  equiplano.g.CodMunicipio = 4109807;
  EXPECT_EQ(equiplano.g.Gera_DadosMsgConsNFSeRPS(),
            "<rps><nrRps>15</nrRps><nrEmissorRps>1</nrEmissorRps></rps><prestador>"
            "<nrInscricaoMunicipal>1234</nrInscricaoMunicipal><cnpj>12345678000195</cnpj>"
            "<idEntidade>332</idEntidade></prestador>");
  equiplano.g.CodMunicipio = 3550308;
  EXPECT_NE(equiplano.g.Gera_DadosMsgConsNFSeRPS().find("<idEntidade/>"), std::string::npos);

  TConstrutor dsf(proIssDSF);
  dsf.g.CodMunicipio = 3550308;
  dsf.g.Notas = "<RPS/>";
  dsf.g.VersaoXML = "1";
  dsf.g.Identificador = "Id";
  EXPECT_EQ(dsf.g.Gera_DadosMsgConsNFSeRPS(),
            "<Cabecalho><CodCidade>7107</CodCidade><CPFCNPJRemetente>12345678000195"
            "</CPFCNPJRemetente><transacao>false</transacao><Versao>1</Versao></Cabecalho>"
            "<Lote Id=\"lote7\"><RPS/></Lote>");
}

TEST(NFSeGConsultaNFSe, FormaPadraoEVariantes) {
  TConstrutor c(proWebISS);
  c.g.NumeroNFSe.clear();
  EXPECT_EQ(c.g.Gera_DadosMsgConsNFSe(),
            "<Prestador><Cnpj>12345678000195</Cnpj><InscricaoMunicipal>1234"
            "</InscricaoMunicipal></Prestador>");

  TConstrutor v2(proWebISSv2, ve200);
  v2.g.DataInicial = rtl::EncodeDate(2024, 5, 1);
  v2.g.DataFinal = rtl::EncodeDate(2024, 5, 31);
  v2.g.Pagina = 2;
  EXPECT_EQ(v2.g.Gera_DadosMsgConsNFSe(),
            "<Prestador><CpfCnpj><Cnpj>12345678000195</Cnpj></CpfCnpj><InscricaoMunicipal>1234"
            "</InscricaoMunicipal></Prestador><Faixa><NumeroNfseInicial>88</NumeroNfseInicial>"
            "<NumeroNfseFinal>88</NumeroNfseFinal></Faixa><Pagina>2</Pagina>");

  TConstrutor periodo(proWebISS);
  periodo.g.Prefixo3 = "p3:";
  periodo.g.Prefixo4 = "p4:";
  periodo.g.DataInicial = rtl::EncodeDate(2024, 5, 1);
  periodo.g.DataFinal = rtl::EncodeDate(2024, 5, 31);
  periodo.g.SetCNPJTomador("11.222.333/0001-81");
  EXPECT_EQ(periodo.g.Gera_DadosMsgConsNFSe(),
            "<p3:Prestador><p4:Cnpj>12345678000195</p4:Cnpj><p4:InscricaoMunicipal>1234"
            "</p4:InscricaoMunicipal></p3:Prestador><p3:NumeroNfse>88</p3:NumeroNfse>"
            "<p3:PeriodoEmissao><p3:DataInicial>2024-05-01</p3:DataInicial><p3:DataFinal>"
            "2024-05-31</p3:DataFinal></p3:PeriodoEmissao><p3:Tomador><p4:CpfCnpj><p4:Cnpj>"
            "11222333000181</p4:Cnpj></p4:CpfCnpj><p4:InscricaoMunicipal/></p3:Tomador>");

  TConstrutor sigiss(proSigIss);
  sigiss.g.UserWeb = "ccm1";
  sigiss.g.SenhaWeb = "senha-muito-longa";
  sigiss.g.NumeroNFSe = "N-88";
  EXPECT_EQ(sigiss.g.Gera_DadosMsgConsNFSe(),
            "<ConsultarNotaPrestador><DadosPrestador><ccm>ccm1</ccm><cnpj>12345678000195</cnpj>"
            "<senha>senha-muito-longa</senha></DadosPrestador><nota>88</nota>"
            "</ConsultarNotaPrestador>");
  // The password's size alert does not carry the password.
  EXPECT_TRUE(sigiss.g.PossuiAlertas());
  EXPECT_EQ(Alertas(sigiss.g).find("senha-muito-longa"), std::string::npos) << Alertas(sigiss.g);
  EXPECT_NE(Alertas(sigiss.g).find("[***]"), std::string::npos);

  TConstrutor webfisco(proWebFisco);
  webfisco.g.UserWeb = "abc";
  EXPECT_EQ(webfisco.g.Gera_DadosMsgConsNFSe().substr(0, 45),
            "<usuario xsi:type=\"xsd:string\">0</usuario><pa");
}

TEST(NFSeGConsultaLote, SituacaoLoteEUrl) {
  TConstrutor ginfes(proGINFES);
  ginfes.g.Prefixo3 = "ns3:";
  ginfes.g.Prefixo4 = "ns4:";
  EXPECT_EQ(ginfes.g.Gera_DadosMsgConsSitLote(),
            "<ns3:Prestador><ns4:Cnpj>12345678000195</ns4:Cnpj><ns4:InscricaoMunicipal>1234"
            "</ns4:InscricaoMunicipal></ns3:Prestador><ns3:Protocolo>PROT9</ns3:Protocolo>");

  TConstrutor publica(proPublica);
  publica.g.Identificador = "id";
  EXPECT_EQ(publica.g.Gera_DadosMsgConsSitLote().find("<Prestador id=\"Ass_123456780001951234\">"),
            0u);

  TConstrutor brasil(proNFSeBrasil);
  EXPECT_EQ(brasil.g.Gera_DadosMsgConsSitLote(), "PROT9");
  EXPECT_EQ(brasil.g.Gera_DadosMsgConsLote(), "PROT9");

  TConstrutor cta(proCTA);
  cta.g.CodMunicipio = 3550308;
  cta.g.ChaveAcessoPrefeitura = std::string(32, 'k');
  cta.g.VersaoXML = "1";
  EXPECT_NE(cta.g.Gera_DadosMsgConsLote().find("<NumeroLote>PROT9</NumeroLote>"),
            std::string::npos);

  TConstrutor ipm(proIPM);
  ipm.g.Protocolo.clear();
  EXPECT_EQ(ipm.g.Gera_DadosMsgConsLote(),
            "<nfse><pesquisa><numero/><serie/><cadastro/></pesquisa></nfse>");
  EXPECT_FALSE(ipm.g.PossuiAlertas());

  TConstrutor fiorilli(proFiorilli, ve200);
  EXPECT_EQ(fiorilli.g.Gera_DadosMsgConsSitLote(), "");
  EXPECT_EQ(fiorilli.g.Gera_DadosMsgConsURLNFSe(), "");
  EXPECT_EQ(fiorilli.g.Gera_DadosMsgConsLote(),
            "<Prestador><CpfCnpj><Cnpj>12345678000195</Cnpj></CpfCnpj><InscricaoMunicipal>1234"
            "</InscricaoMunicipal></Prestador><Protocolo>PROT9</Protocolo>");

  TConstrutor url(proWebISS);
  url.g.CodigoTribMun = "0702";
  EXPECT_EQ(url.g.Gera_DadosMsgConsURLNFSe(),
            "<Prestador><Cnpj>12345678000195</Cnpj><InscricaoMunicipal>1234</InscricaoMunicipal>"
            "</Prestador><Numero>88</Numero><CodigoTributacaoMunicipio>0702"
            "</CodigoTributacaoMunicipio>");
}

TEST(NFSeGConsultaLote, ValoresLiteraisSaoEscapados) {
  TConstrutor conam(proCONAM);
  conam.g.UserWeb = "ana&bia";
  conam.g.SenhaWeb = "s<1>";
  conam.g.Protocolo = "42";
  EXPECT_EQ(conam.g.Gera_DadosMsgConsSitLote(),
            "<Sdt_consultaprotocoloin xmlns=\"NFe\"><Protocolo>42</Protocolo><Login>"
            "<CodigoUsuario>ana&amp;bia</CodigoUsuario><CodigoContribuinte>s&lt;1&gt;"
            "</CodigoContribuinte></Login></Sdt_consultaprotocoloin>");

  TConstrutor assessor(proAssessorPublico);
  assessor.g.IM = "12<3";
  assessor.g.UserWeb = "u";
  assessor.g.SenhaWeb = "s";
  EXPECT_EQ(assessor.g.Gera_DadosMsgConsSitLote(),
            "<Nfse.Execute xmlns=\"nfse\"><Operacao>3</Operacao><Usuario>u</Usuario>"
            "<Senha>s</Senha><Webxml>&lt;NFSE&gt;&lt;IDENTIFICACAO&gt;&lt;INSCRICAO&gt;"
            "12&amp;lt;3&lt;/INSCRICAO&gt;&lt;LOTE&gt;7&lt;/LOTE&gt;&lt;/IDENTIFICACAO&gt;"
            "&lt;/NFSE&gt;</Webxml></Nfse.Execute>");

  TConstrutor smarapd(proSMARAPD);
  smarapd.g.Protocolo = "9&9";
  EXPECT_EQ(smarapd.g.Gera_DadosMsgConsLote(), "<recibo><codrecibo>9&amp;9</codrecibo></recibo>");
}

TEST(NFSeGEnvio, LoteDaFormaPadrao) {
  TConstrutor g(proGINFES);
  g.g.Prefixo3 = "ns3:";
  g.g.Prefixo4 = "ns4:";
  g.g.VersaoDados = "3";
  g.g.QtdeNotas = 2;
  g.g.Notas = "<ns4:Rps>1</ns4:Rps><ns4:Rps>2</ns4:Rps>";
  const std::string esperado =
      "<ns4:NumeroLote>7</ns4:NumeroLote><ns4:Cnpj>12345678000195</ns4:Cnpj>"
      "<ns4:InscricaoMunicipal>1234</ns4:InscricaoMunicipal><ns4:QuantidadeRps>2"
      "</ns4:QuantidadeRps><ns4:ListaRps><ns4:Rps>1</ns4:Rps><ns4:Rps>2</ns4:Rps>"
      "</ns4:ListaRps></ns3:LoteRps>";
  EXPECT_EQ(g.g.Gera_DadosMsgEnviarLote(), "<ns3:LoteRps>" + esperado);
  g.g.Identificador = "Id";
  EXPECT_EQ(g.g.Gera_DadosMsgEnviarLote(), "<ns3:LoteRps Id=\"7\">" + esperado);
  EXPECT_EQ(g.g.IdLote(), "7");
  EXPECT_EQ(g.g.Gera_DadosMsgEnviarSincrono(), "");

  TConstrutor abaco(proAbaco);
  abaco.g.CodMunicipio = 1302603;
  abaco.g.Gera_DadosMsgEnviarLote();
  EXPECT_EQ(abaco.g.IdLote(), "L7");
  abaco.g.CodMunicipio = 1500800;
  abaco.g.Gera_DadosMsgEnviarLote();
  EXPECT_EQ(abaco.g.IdLote(), "7");

  TConstrutor tecnos(ProTecnos, ve200);
  tecnos.g.Gera_DadosMsgEnviarLote();
  EXPECT_EQ(tecnos.g.IdLote(), "1" + rtl::FormatDateTime("yyyy", rtl::Now()) + kCNPJ +
                                   "0000000000000007");
  tecnos.g.NumeroLote = "x";
  tecnos.g.Gera_DadosMsgEnviarLote();
  EXPECT_EQ(tecnos.g.IdLote().substr(19), "0000000000000001");

  TConstrutor webiss(proWebISS);
  webiss.g.Gera_DadosMsgEnviarLote();
  EXPECT_EQ(webiss.g.IdLote(), std::string("Lote") + kCNPJ + "12347");

  TConstrutor joinville(proISSJoinville, ve200);
  joinville.g.Prefixo3 = "j:";
  joinville.g.IM.clear();
  joinville.g.QtdeNotas = 1;
  joinville.g.Notas = "<Rps/>";
  const std::string msg = joinville.g.Gera_DadosMsgEnviarLote();
  EXPECT_EQ(msg, "<j:LoteRps><NumeroLote>7</NumeroLote><Prestador><CpfCnpj><Cnpj>"
                 "12345678000195</Cnpj></CpfCnpj></Prestador><QuantidadeRps>1</QuantidadeRps>"
                 "<ListaRps><Rps/></ListaRps></j:LoteRps>");
  EXPECT_EQ(joinville.g.Gera_DadosMsgEnviarSincrono(), msg);

  TConstrutor el(proEL);
  el.g.SetCNPJ("123.456.789-09");
  EXPECT_NE(el.g.Gera_DadosMsgEnviarLote().find("<IndicacaoCpfCnpj>1</IndicacaoCpfCnpj>"),
            std::string::npos);
  EXPECT_EQ(el.g.IdLote(), "00000000000015A");
  el.g.SetCNPJ(kCNPJ);
  EXPECT_NE(el.g.Gera_DadosMsgEnviarLote().find("<IndicacaoCpfCnpj>2</IndicacaoCpfCnpj>"),
            std::string::npos);
}

TEST(NFSeGEnvio, SPSemDecimaisEmValorInteiro) {
  TConstrutor sp(proSP);
  sp.g.VersaoDados = "1";
  sp.g.DataInicial = rtl::EncodeDate(2024, 5, 10);
  sp.g.DataFinal = rtl::EncodeDate(2024, 5, 10);
  sp.g.QtdeNotas = 1;
  sp.g.ValorTotalServicos = 1500;
  sp.g.Notas = "<RPS/>";
  EXPECT_EQ(sp.g.Gera_DadosMsgEnviarLote(),
            "<Cabecalho Versao=\"1\" xmlns=\"\"><CPFCNPJRemetente><CNPJ>12345678000195</CNPJ>"
            "</CPFCNPJRemetente><transacao>false</transacao><dtInicio>2024-05-10</dtInicio>"
            "<dtFim>2024-05-10</dtFim><QtdRPS>1</QtdRPS><ValorTotalServicos>1500"
            "</ValorTotalServicos><ValorTotalDeducoes>0</ValorTotalDeducoes></Cabecalho><RPS/>");
  sp.g.ValorTotalServicos = 1500.25;
  EXPECT_NE(sp.g.Gera_DadosMsgEnviarLote().find("<ValorTotalServicos>1500.25<"),
            std::string::npos);
  // Later messages of the same builder write decimals again.
  TConstrutor dsf(proIssDSF);
  dsf.g.ValorTotalServicos = 10;
  EXPECT_NE(dsf.g.Gera_DadosMsgEnviarLote().find("<ValorTotalServicos>10.00<"), std::string::npos);
  sp.g.Provedor = proIssDSF;
  sp.g.ValorTotalServicos = 10;
  EXPECT_NE(sp.g.Gera_DadosMsgEnviarLote().find("<ValorTotalServicos>10.00<"), std::string::npos);
}

TEST(NFSeGEnvio, CONAMComVirgulaNosTotais) {
  TConstrutor conam(proCONAM);
  conam.g.OptanteSimples = snNao;
  conam.g.ExigibilidadeISS = exiISSFixo;
  conam.g.QtdeNotas = 1;
  conam.g.ValorTotalServicos = 1500.5;
  conam.g.ValorIss = 75;
  conam.g.Notas = "<Reg20Item/>";
  const std::string msg = conam.g.Gera_DadosMsgEnviarLote();
  EXPECT_EQ(msg.find("TipoTrib"), std::string::npos) << msg;
  EXPECT_NE(msg.find("<Reg90><QtdRegNormal>1</QtdRegNormal><ValorNFS>1500,50</ValorNFS>"
                     "<ValorISS>75,00</ValorISS><ValorDed>0,00</ValorDed><ValorIssRetTom>0,00"
                     "</ValorIssRetTom><ValorTributos>0,00</ValorTributos><QtdReg30>0</QtdReg30>"
                     "</Reg90>"),
            std::string::npos)
      << msg;
  conam.g.ExigibilidadeISS = exiExportacao;
  EXPECT_NE(conam.g.Gera_DadosMsgEnviarLote().find("<TipoTrib>5</TipoTrib>"), std::string::npos);
  conam.g.OptanteSimples = snSim;
  conam.g.AliquotaSN = 2;
  EXPECT_NE(conam.g.Gera_DadosMsgEnviarLote().find("<TipoTrib>4</TipoTrib><AlqIssSN_IP>2,00"),
            std::string::npos);

  // Its cancellation writes the value with a point.
  conam.g.ValorNota = 1500.5;
  conam.g.MotivoCanc = "erro";
  EXPECT_NE(conam.g.Gera_DadosMsgCancelarNFSe().find("<ValorNota>1500.5</ValorNota>"),
            std::string::npos);
}

TEST(NFSeGGeracao, ProvedoresSemGeracaoEVariantes) {
  TConstrutor ginfes(proGINFES);
  EXPECT_EQ(ginfes.g.Gera_DadosMsgGerarNFSe(), "");
  TConstrutor padrao(proCoplan, ve200);
  padrao.g.Notas = "<Rps/>";
  EXPECT_EQ(padrao.g.Gera_DadosMsgGerarNFSe(), "<Rps/>");
  TConstrutor siap(proSiapSistemas, ve200);
  siap.g.Notas = "<Rps><InfDeclaracao>x</InfDeclaracao><Servico></Servico></Rps>";
  EXPECT_EQ(siap.g.Gera_DadosMsgGerarNFSe(),
            "<LoteRps><InfDeclaracao>x</InfDeclaracao><Servico></Servico></LoteRps>");
}

TEST(NFSeGCancelamento, FormaPadraoEInvolucros) {
  TConstrutor c(proWebISS);
  c.g.Prefixo3 = "p3:";
  c.g.Prefixo4 = "p4:";
  c.g.Identificador = "Id";
  c.g.IdCanc = "C1";
  c.g.CodMunicipio = 3106200;
  c.g.CodigoCanc = "1";
  const std::string corpo =
      "<p4:IdentificacaoNfse><p4:Numero>88</p4:Numero><p4:Cnpj>12345678000195</p4:Cnpj>"
      "<p4:InscricaoMunicipal>1234</p4:InscricaoMunicipal><p4:CodigoMunicipio>3106200"
      "</p4:CodigoMunicipio></p4:IdentificacaoNfse><p4:CodigoCancelamento>1"
      "</p4:CodigoCancelamento></p4:InfPedidoCancelamento></p3:Pedido>";
  EXPECT_EQ(c.g.Gera_DadosMsgCancelarNFSe(),
            "<p3:Pedido><p4:InfPedidoCancelamento Id=\"C1\">" + corpo);
  EXPECT_EQ(c.g.Gera_DadosMsgSubstituirNFSe(), c.g.Gera_DadosMsgCancelarNFSe());
  c.g.Identificador.clear();
  EXPECT_EQ(c.g.Gera_DadosMsgCancelarNFSe(), "<p3:Pedido><p4:InfPedidoCancelamento>" + corpo);

  TConstrutor issnet(proISSNet);
  issnet.g.CodigoCanc = "1";
  issnet.g.CodMunicipio = 1;
  EXPECT_EQ(issnet.g.Gera_DadosMsgCancelarNFSe().find("Motivo"), std::string::npos);
  TConstrutor publica(proPublica);
  publica.g.CodigoCanc = "1";
  publica.g.CodMunicipio = 1;
  EXPECT_NE(publica.g.Gera_DadosMsgCancelarNFSe().find("<MotivoCancelamento/>"),
            std::string::npos);
  EXPECT_TRUE(publica.g.PossuiAlertas());

  TConstrutor sigep(proSigep, ve200);
  sigep.g.CodigoCanc = "01";
  const std::string s = sigep.g.Gera_DadosMsgCancelarNFSe();
  EXPECT_EQ(s.find("CodigoMunicipio"), std::string::npos);
  EXPECT_NE(s.find("<CodigoCancelamento>01</CodigoCancelamento>"), std::string::npos);

  TConstrutor brasil(proNFSeBrasil);
  EXPECT_EQ(brasil.g.Gera_DadosMsgCancelarNFSe(),
            "<Pedido><InfPedidoCancelamento>15</InfPedidoCancelamento></Pedido>");

  TConstrutor ginfes(proGINFES);
  ginfes.g.Prefixo3 = "ns3:";
  ginfes.g.Prefixo4 = "ns4:";
  EXPECT_EQ(ginfes.g.Gera_DadosMsgCancelarNFSe(),
            "<Prestador><ns4:Cnpj>12345678000195</ns4:Cnpj><ns4:InscricaoMunicipal>1234"
            "</ns4:InscricaoMunicipal></Prestador><NumeroNfse>88</NumeroNfse>");

  TConstrutor giap(proGiap);
  giap.g.NumeroNFSe = "8<8";
  giap.g.CodigoCanc = "2";
  EXPECT_EQ(giap.g.Gera_DadosMsgCancelarNFSe(),
            "<cancelaNota><numeroNota>8&lt;8</numeroNota><codigoMotivo>2</codigoMotivo>"
            "</cancelaNota>");

  TConstrutor smarapd(proSMARAPD);
  smarapd.g.MotivoCanc = "erro & acerto";
  EXPECT_NE(smarapd.g.Gera_DadosMsgCancelarNFSe().find(
                "<motivocancelamento>erro &amp; acerto</motivocancelamento><datacancelamento>" +
                rtl::FormatDateTime("dd/mm/yyyy", rtl::Date())),
            std::string::npos);

  for (TnfseProvedor p : {proNenhum, proABRASFv1, proABRASFv2, proSiam}) {
    TConstrutor vazio(p);
    EXPECT_EQ(vazio.g.Gera_DadosMsgCancelarNFSe(), "") << p;
  }
}

TEST(NFSeGSessoes, SoOProvedorEL) {
  TConstrutor el(proEL);
  el.g.SenhaWeb = "s3";
  el.g.HashIdent = "h1";
  EXPECT_EQ(el.g.Gera_DadosMsgAbrirSessao(),
            "<autenticarContribuinte><identificacaoPrestador>12345678000195"
            "</identificacaoPrestador><senha>s3</senha></autenticarContribuinte>");
  EXPECT_EQ(el.g.Gera_DadosMsgFecharSessao(),
            "<finalizarSessao><hashIdentificador>h1</hashIdentificador></finalizarSessao>");
  TConstrutor outro(proGINFES);
  EXPECT_EQ(outro.g.Gera_DadosMsgAbrirSessao(), "");
  EXPECT_EQ(outro.g.Gera_DadosMsgFecharSessao(), "");
}

// The ABRASF messages of the national model's families, each in its root element, judged by
// the official schema of its version.
TEST(NFSeGSchemas, MensagensABRASFValidas) {
  QV_REQUIRE_SCHEMAS();
  if (!teste::TemComando("xmllint")) GTEST_SKIP() << "xmllint not installed";
  qvtest::TTempDir dir;
  const auto conferir = [&](const std::string& raiz, const std::string& ns,
                            const std::string& dados, const char* xsd) {
    SCOPED_TRACE(raiz);
    ASSERT_FALSE(dados.empty());
    const std::string xml = "<" + raiz + " xmlns=\"" + ns + "\">" + dados + "</" + raiz + ">";
    const teste::TResultado r = teste::ValidarSchema(xml, xsd, dir);
    EXPECT_TRUE(r.ok) << r.saida << xml;
  };

  const std::string v1 = "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd";
  TConstrutor a(proWebISS);
  a.g.Identificador = "id";
  a.g.IdCanc = "C1";
  a.g.CodMunicipio = 3106200;
  a.g.CodigoCanc = "1";
  a.g.DataInicial = rtl::EncodeDate(2024, 5, 1);
  a.g.DataFinal = rtl::EncodeDate(2024, 5, 31);
  conferir("ConsultarNfseRpsEnvio", v1, a.g.Gera_DadosMsgConsNFSeRPS(), "1.00/nfse.xsd");
  conferir("ConsultarNfseEnvio", v1, a.g.Gera_DadosMsgConsNFSe(), "1.00/nfse.xsd");
  conferir("ConsultarSituacaoLoteRpsEnvio", v1, a.g.Gera_DadosMsgConsSitLote(), "1.00/nfse.xsd");
  conferir("ConsultarLoteRpsEnvio", v1, a.g.Gera_DadosMsgConsLote(), "1.00/nfse.xsd");
  conferir("CancelarNfseEnvio", v1, a.g.Gera_DadosMsgCancelarNFSe(), "1.00/nfse.xsd");

  const std::string v2 = "http://www.abrasf.org.br/nfse.xsd";
  TConstrutor b(proCoplan, ve200);
  b.g.Identificador = "Id";
  b.g.IdCanc = "C1";
  b.g.CodMunicipio = 5208707;
  b.g.CodigoCanc = "1";
  conferir("ConsultarNfseRpsEnvio", v2, b.g.Gera_DadosMsgConsNFSeRPS(), "2.02/nfse_v2_02.xsd");
  conferir("ConsultarLoteRpsEnvio", v2, b.g.Gera_DadosMsgConsLote(), "2.02/nfse_v2_02.xsd");
  conferir("CancelarNfseEnvio", v2, b.g.Gera_DadosMsgCancelarNFSe(), "2.02/nfse_v2_02.xsd");
}

}  // namespace
}  // namespace nfse_legacy
