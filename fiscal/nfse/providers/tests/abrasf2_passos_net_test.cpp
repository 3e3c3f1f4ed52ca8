// The ABRASF 2 providers with steps of their own beyond the family's on the local peer
// (GovDigital 2.01, ISSPortoVelho, ISSGoiania, iiBrasil): the services INI row makes each
// class; every service each offers goes out as its reviewed golden says, well-formed, its
// signatures verified by xmlsec1; and what each adds: GovDigital 2.01's declaration groups,
// its cancellation and its INI sections; ISSPortoVelho's own regime codes, always written;
// ISSGoiania's signature inside Rps, its answers (no returned NFS-e dropped) and its city
// file; iiBrasil's integrity digest (judged by sha512sum), rooms and answers.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <typeindex>
#include <vector>

#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/providers/govdigital_abrasf.h"
#include "fiscal/nfse/providers/iibrasil_abrasf.h"
#include "fiscal/nfse/providers/issgoiania_abrasf.h"
#include "fiscal/nfse/providers/issportovelho_abrasf.h"
#include "fiscal/nfse/providers/tests/abrasf2_teste.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/encoding.h"
#include "platform/rtl/files.h"

namespace nfse::teste {
namespace {

struct TProvedorPassos {
  const char* provedor;
  const char* versao;
  const char* sufixo;
  TServicos servicos;
  std::type_index classe;
  bool semCertificado;  // the peer sees no client certificate
  const char* ns = kNsFornecedor;
};

// The service; a cancellation and a substitution with the NFS-e's series, which iiBrasil
// requires.
const TNFSeWebserviceResponse& RodarPassos(TCenario2& c, TServico s) {
  if (s == svSubstituicao) {
    c.t.nfse.NotasFiscais().Clear();
    c.t.Notas(1);
    c.t.nfse.SubstituirNFSe("9", "A1", "2", "Erro no valor", "5");
    return c.t.nfse.WebService().SubstituiNFSe;
  }
  if (s != svCancelamento) return c.Rodar(s);
  TInfCancelamento inf;
  inf.NumeroNFSe = "9";
  inf.SerieNFSe = "A1";
  inf.CodCancelamento = "2";
  inf.MotCancelamento = "Erro & <duplicidade>";
  c.t.nfse.CancelarNFSe(inf);
  return c.t.nfse.WebService().CancelaNFSe;
}

constexpr const char* kHostGoiania = "https://nfse.goiania.exemplo.invalid";

const std::vector<TProvedorPassos>& ProvedoresPassos() {
  static const std::vector<TProvedorPassos> p = {
      {"GovDigital", "2.01", "govdigital201", kServicosABRASF2,
       typeid(TRUViNFSeProviderGovDigital201), false},
      {"ISSPortoVelho", "2.00", "issportovelho200", kServicosABRASF2,
       typeid(TRUViNFSeProviderISSPortoVelho200), false},
      {"ISSGoiania", "2.00", "issgoiania200", {svGerar, svRps},
       typeid(TRUViNFSeProviderISSGoiania200), false, kHostGoiania},
      {"iiBrasil", "2.04", "iibrasil204", kServicosABRASF2, typeid(TRUViNFSeProvideriiBrasil204),
       true},
  };
  return p;
}

const std::vector<std::string> kIdsAssinadosPassos = {"InfDeclaracaoPrestacaoServico",
                                                      "LoteRps", "InfPedidoCancelamento", "Rps"};

TEST(ProvedoresABRASF2Passos, CadaServicoNoParComSeuGolden) {
  for (const TProvedorPassos& m : ProvedoresPassos()) {
    TCenario2 c(m.provedor, m.versao, m.ns);
    EXPECT_EQ(std::type_index(typeid(*c.t.nfse.Provider())), m.classe) << m.provedor;
    for (const TServico s : m.servicos) {
      const std::string nome = std::string(m.sufixo) + "-" + kNomesServico[s];
      SCOPED_TRACE(nome);
      const std::size_t antes = c.peer.Pedidos().size();
      const TNFSeWebserviceResponse& r = RodarPassos(c, s);
      const std::vector<qvtest::TPeerRequest> pedidos = c.peer.Pedidos();
      ASSERT_EQ(pedidos.size(), antes + 1) << ErrosDaResposta(r);
      const qvtest::TPeerRequest& q = pedidos.back();
      ConferirFixture(nome + ".xml", PedidoGolden(q));
      EXPECT_EQ(q.ClientSubject.empty(), m.semCertificado);
      const TResultado envelope = BemFormado(q.Body);
      EXPECT_TRUE(envelope.ok) << envelope.saida << q.Body;
      const TResultado msg = BemFormado(r.ArquivoEnvio);
      EXPECT_TRUE(msg.ok) << msg.saida << r.ArquivoEnvio;
      if (r.ArquivoEnvio.find("<Signature") != std::string::npos) {
        const TResultado a = VerificarAssinaturaIds(r.ArquivoEnvio, kIdsAssinadosPassos);
        EXPECT_TRUE(a.ok) << a.saida << "\n" << r.ArquivoEnvio;
      }
    }
  }
}

// GovDigital 2.01: an immune service writes TpImunidade, then the real estate by its CIB and
// the operation type; the own PIS rate closes Valores; a work with only its ART has no
// CodigoObra nor IdObra; the declaration ends with ComExt (written for a currency even at
// zero value) and the event, whose address with a state ends with EndExt.
TEST(ProvedoresABRASF2Passos, GovDigital201Declaracao) {
  TCenario2 c("GovDigital", "2.01");
  c.t.nfse.NotasFiscais().Clear();
  c.t.Notas(1);
  TNFSe& n = c.t.nfse.NotasFiscais().Items(0).NFSe();
  n.Servico.ExigibilidadeISS = exiImunidade;
  n.Servico.Valores.tribMun.tpImunidade = timTemplos;
  n.Servico.Valores.AliquotaPis = 0.65;
  n.IBSCBS.imovel.cCIB = "12345678";
  n.IBSCBS.imovel.ender.CEP = "30130000";
  n.IBSCBS.tpOper = togFornecimento;
  n.ConstrucaoCivil.CodigoObra = "";
  n.ConstrucaoCivil.Art = "ART77";
  n.Servico.comExt.tpMoeda = 220;
  n.Servico.Evento.xNome = "Feira";
  n.Servico.Evento.dtIni = rtl::EncodeDate(2024, 3, 10);
  n.Servico.Evento.dtFim = rtl::EncodeDate(2024, 3, 12);
  n.Servico.Evento.Endereco.UF = "ON";
  n.Servico.Evento.Endereco.CEP = "M5V2T6";
  n.Servico.Evento.Endereco.xMunicipio = "Toronto";
  c.t.nfse.Emitir("5", meUnitario, false);
  const std::string& msg = c.t.nfse.WebService().Emite.ArquivoEnvio;
  for (const char* trecho :
       {"<TpImunidade>2</TpImunidade>",
        "<Imovel><CCIB>12345678</CCIB></Imovel><TpOper>1</TpOper></Servico>",
        "<AliquotaPisProprio>0.65</AliquotaPisProprio></Valores>",
        "<ConstrucaoCivil><Art>ART77</Art></ConstrucaoCivil>",
        "<ComExt><MdPrestacao>",
        "<TpMoeda>220</TpMoeda><VServMoeda>0.00</VServMoeda>",
        "</ComExt><AtvEvento><Nome>Feira</Nome><DataInicio>2024-03-10</DataInicio>"
        "<DataFim>2024-03-12</DataFim><Endereco>",
        "<Uf>ON</Uf><CodigoPais>0</CodigoPais><EndExt><CodigoEndPost>M5V2T6</CodigoEndPost>"
        "<CidadeExterior>Toronto</CidadeExterior><EstProvRegExterior>ON</EstProvRegExterior>"
        "</EndExt></Endereco></AtvEvento></InfDeclaracaoPrestacaoServico>"})
    EXPECT_NE(msg.find(trecho), std::string::npos) << trecho << "\n" << msg;
  for (const char* ausente : {"<CodigoObra>", "<IdObra>", "<NaturezaOperacao>"})
    EXPECT_EQ(msg.find(ausente), std::string::npos) << ausente << "\n" << msg;

  // Not immune: no TpImunidade. Without a state the event's address ends with an empty Uf and
  // its Cep; a national real-estate address gives its municipality "0" and country "0000"
  // when unset.
  c.t.nfse.NotasFiscais().Clear();
  c.t.Notas(1);
  TNFSe& m = c.t.nfse.NotasFiscais().Items(0).NFSe();
  m.Servico.Valores.tribMun.tpImunidade = timTemplos;
  m.IBSCBS.imovel.ender.CEP = "30130000";
  m.IBSCBS.imovel.ender.xLgr = "Rua A";
  m.Servico.Evento.xNome = "Feira";
  m.Servico.Evento.Endereco.CEP = "30130000";
  c.t.nfse.Emitir("5", meUnitario, false);
  const std::string& outra = c.t.nfse.WebService().Emite.ArquivoEnvio;
  for (const char* trecho :
       {"<Imovel><Endereco><Endereco>Rua A</Endereco><Numero></Numero><Bairro></Bairro>"
        "<CodigoMunicipio>0</CodigoMunicipio><CodigoPais>0000</CodigoPais><Cep>30130000</Cep>"
        "</Endereco></Imovel>",
        "<Uf></Uf><CodigoPais>0</CodigoPais><Cep>30130000</Cep></Endereco></AtvEvento>"})
    EXPECT_NE(outra.find(trecho), std::string::npos) << trecho << "\n" << outra;
  EXPECT_EQ(outra.find("<TpImunidade>"), std::string::npos) << outra;
  EXPECT_EQ(outra.find("<ComExt>"), std::string::npos) << outra;
}

// GovDigital 2.01's cancellation carries the code twice, then the motive; 2.00's once.
TEST(ProvedoresABRASF2Passos, GovDigital201Cancelamento) {
  TCenario2 c("GovDigital", "2.01");
  const TNFSeWebserviceResponse& r = c.Rodar(svCancelamento);
  EXPECT_NE(r.ArquivoEnvio.find("</IdentificacaoNfse><CodigoCancelamento>2</CodigoCancelamento>"
                                "<CMotivo>2</CMotivo><XMotivo>Erro &amp; &lt;duplicidade&gt;"
                                "</XMotivo></InfPedidoCancelamento>"),
            std::string::npos)
      << r.ArquivoEnvio;
  TCenario2 d("GovDigital", "2.00");
  EXPECT_EQ(d.Rodar(svCancelamento).ArquivoEnvio.find("<CodigoCancelamento>"), std::string::npos);
}

// GovDigital 2.01's INI sections: a mechanism code "2" is "02"; RazaoSocial wins over xNome
// for the event's name, xNome alone fills it; an empty date is now.
TEST(ProvedoresABRASF2Passos, GovDigital201Ini) {
  TCenario2 c("GovDigital", "2.01");
  const auto ler = [&c](const std::string& secoes) -> const TNFSe& {
    c.t.nfse.NotasFiscais().Clear();
    EXPECT_TRUE(c.t.nfse.NotasFiscais().LoadFromIni(
        "[IdentificacaoRps]\r\nNumero=1\r\nSerie=A\r\nTipo=1\r\n" + secoes));
    return c.t.nfse.NotasFiscais().Items(0).NFSe();
  };
  const rtl::TDateTime antes = rtl::Now();
  const TNFSe& n = ler("[ComercioExterior]\r\nmecAFComexP=2\r\nmecAFComexT=x\r\n"
                       "tpMoeda=220\r\nvServMoeda=12,5\r\n"
                       "[Evento]\r\nRazaoSocial=Congresso\r\nxNome=Outro\r\n"
                       "dtIni=\r\nidAtvEvt=EV1\r\n");
  EXPECT_EQ(mecAFComexPToStr(n.Servico.comExt.mecAFComexP), "02");
  EXPECT_EQ(mecAFComexTToStr(n.Servico.comExt.mecAFComexT), "00");
  EXPECT_EQ(n.Servico.comExt.tpMoeda, 220);
  EXPECT_DOUBLE_EQ(n.Servico.comExt.vServMoeda, 12.5);
  EXPECT_EQ(n.Servico.Evento.xNome, "Congresso");
  EXPECT_EQ(n.Servico.Evento.idAtvEvt, "EV1");
  EXPECT_GE(n.Servico.Evento.dtIni, antes);
  EXPECT_EQ(ler("[Evento]\r\nxNome=Feira\r\n").Servico.Evento.xNome, "Feira");
}

// ISSPortoVelho: the MEI regime is "7" both ways, "5" is no regime; a note without regime
// still writes the element, empty, with the writer's alert; the single note goes as
// GerarNfseRequest with the ABRASF action.
TEST(ProvedoresABRASF2Passos, ISSPortoVelhoRegime) {
  TCenario2 c("ISSPortoVelho", "2.00");
  IRUViNFSeXProvider& p = *c.t.nfse.Provider();
  bool ok = false;
  EXPECT_EQ(p.StrToRegimeEspecialTributacao(ok, "7"), retMicroempresarioIndividual);
  EXPECT_TRUE(ok);
  EXPECT_EQ(p.StrToRegimeEspecialTributacao(ok, "5"), retNenhum);
  EXPECT_FALSE(ok);
  EXPECT_EQ(p.RegimeEspecialTributacaoDescricao(retISSQNSociedade),
            "9 - ISSQN de Sociedade de Profissionais PJ");
  EXPECT_EQ(p.RegimeEspecialTributacaoToStr(retMicroempresaMunicipal), "");

  TNFSe n = NotaRps();
  n.RegimeEspecialTributacao = retMicroempresarioIndividual;
  std::string xml, alertas;
  p.GerarXml(n, xml, alertas);
  EXPECT_NE(xml.find("<RegimeEspecialTributacao>7</RegimeEspecialTributacao>"), std::string::npos)
      << xml;
  n.RegimeEspecialTributacao = retNenhum;
  p.GerarXml(n, xml, alertas);
  EXPECT_NE(xml.find("<RegimeEspecialTributacao></RegimeEspecialTributacao>"), std::string::npos)
      << xml;
  EXPECT_NE(alertas.find("RegimeEspecialTributacao"), std::string::npos) << alertas;
  EXPECT_NE(alertas.find("Nenhum valor informado"), std::string::npos) << alertas;

  c.Rodar(svGerar);
  const qvtest::TPeerRequest q = c.peer.Ultimo();
  EXPECT_EQ(q.Header("SOAPAction"), "http://nfse.abrasf.org.br/GerarNfse");
  EXPECT_NE(q.Body.find("<nfse:GerarNfseRequest><nfseCabecMsg>"), std::string::npos) << q.Body;
}

// ISSGoiania: the signature stands last in Rps, after the declaration; two returned notes are
// both stored, the one without RPS identification appended, the response keeping the last
// one's number; "L000" with no text is an alert.
TEST(ProvedoresABRASF2Passos, ISSGoianiaEmissao) {
  TCenario2 c("ISSGoiania", "2.00", kHostGoiania);
  c.peer.Responder(Envelope(
      "<GerarNfseResponse xmlns=\"x\"><GerarNfseResult>&lt;GerarNfseResposta&gt;"
      "&lt;ListaMensagemRetorno&gt;&lt;MensagemRetorno&gt;&lt;Codigo&gt;L000&lt;/Codigo&gt;"
      "&lt;Mensagem&gt;&lt;/Mensagem&gt;&lt;/MensagemRetorno&gt;&lt;/ListaMensagemRetorno&gt;"
      "&lt;ListaNfse&gt;&lt;CompNfse&gt;&lt;Nfse&gt;&lt;InfNfse&gt;&lt;Numero&gt;71&lt;/Numero&gt;"
      "&lt;CodigoVerificacao&gt;A1&lt;/CodigoVerificacao&gt;&lt;DeclaracaoPrestacaoServico&gt;"
      "&lt;IdentificacaoRps&gt;&lt;Numero&gt;1&lt;/Numero&gt;&lt;/IdentificacaoRps&gt;"
      "&lt;/DeclaracaoPrestacaoServico&gt;&lt;/InfNfse&gt;&lt;/Nfse&gt;&lt;/CompNfse&gt;"
      "&lt;CompNfse&gt;&lt;Nfse&gt;&lt;InfNfse&gt;&lt;Numero&gt;72&lt;/Numero&gt;"
      "&lt;CodigoVerificacao&gt;B2&lt;/CodigoVerificacao&gt;&lt;/InfNfse&gt;&lt;/Nfse&gt;"
      "&lt;/CompNfse&gt;&lt;/ListaNfse&gt;&lt;/GerarNfseResposta&gt;</GerarNfseResult>"
      "</GerarNfseResponse>"));
  const TNFSeWebserviceResponse& r = c.Rodar(svGerar);
  const TNFSeEmiteResponse& e = c.t.nfse.WebService().Emite;
  EXPECT_EQ(ErrosDaResposta(r), "");
  ASSERT_EQ(r.Alertas.Count(), 1);
  EXPECT_EQ(r.Alertas.Items(0).Codigo, "L000");
  EXPECT_EQ(e.NumeroNota, "72");
  EXPECT_EQ(e.CodigoVerificacao, "B2");
  ASSERT_EQ(c.t.nfse.NotasFiscais().Count(), 2);
  EXPECT_EQ(c.t.nfse.NotasFiscais().Items(0).NFSe().Numero, "71");
  EXPECT_EQ(c.t.nfse.NotasFiscais().Items(1).NFSe().Numero, "72");

  const std::string& msg = r.ArquivoEnvio;
  const std::size_t assinatura = msg.find("</InfDeclaracaoPrestacaoServico><Signature");
  ASSERT_NE(assinatura, std::string::npos) << msg;
  EXPECT_EQ(msg.find("</Signature>"), msg.rfind("</Signature>")) << msg;
  EXPECT_TRUE(msg.ends_with("</Signature></Rps></GerarNfseEnvio>")) << msg;
  EXPECT_NE(msg.find("<Rps Id=\"rps1A\">"), std::string::npos) << msg;
  EXPECT_EQ(c.peer.Ultimo().Header("SOAPAction"), std::string(kHostGoiania) + "/ws/GerarNfse");
}

// ISSGoiania's query of a cancelled note: "Nota Cancelada", the emission date in Data; a
// CompNfse without Nfse is X203.
TEST(ProvedoresABRASF2Passos, ISSGoianiaConsultaCancelada) {
  TCenario2 c("ISSGoiania", "2.00", kHostGoiania);
  c.peer.Responder(Envelope(
      "<R><ConsultarNfseRpsResult>&lt;ConsultarNfseRpsResposta&gt;&lt;CompNfse&gt;&lt;Nfse&gt;"
      "&lt;InfNfse&gt;&lt;Numero&gt;9&lt;/Numero&gt;&lt;DataEmissao&gt;2024-03-14T10:30:00"
      "&lt;/DataEmissao&gt;&lt;/InfNfse&gt;&lt;/Nfse&gt;&lt;NfseCancelamento&gt;&lt;Confirmacao&gt;"
      "&lt;DataHora&gt;2024-03-20T08:00:00&lt;/DataHora&gt;&lt;/Confirmacao&gt;"
      "&lt;/NfseCancelamento&gt;&lt;/CompNfse&gt;&lt;/ConsultarNfseRpsResposta&gt;"
      "</ConsultarNfseRpsResult></R>"));
  c.Rodar(svRps);
  const TNFSeConsultaNFSeporRpsResponse& r = c.t.nfse.WebService().ConsultaNFSeporRps;
  EXPECT_EQ(ErrosDaResposta(r), "");
  EXPECT_EQ(r.DescSituacao, "Nota Cancelada");
  EXPECT_EQ(r.Data, rtl::EncodeDateTime(2024, 3, 14, 10, 30, 0, 0));
  EXPECT_EQ(r.NumeroNota, "9");

  c.peer.Responder(Envelope("<R><ConsultarNfseRpsResult>&lt;ConsultarNfseRpsResposta&gt;"
                            "&lt;CompNfse/&gt;&lt;/ConsultarNfseRpsResposta&gt;"
                            "</ConsultarNfseRpsResult></R>"));
  EXPECT_EQ(ErrosDaResposta(c.Rodar(svRps)), "X203 Não foi retornado nenhuma NFSe.\n");
}

// ISSGoiania's addresses: the city from the file beside the program by the code without its
// first digit, the state filled only when absent; no file, no name; a taker abroad is "EX",
// one with country 1058 keeps its state.
TEST(ProvedoresABRASF2Passos, ISSGoianiaCidadesEExterior) {
  TCenario2 c("ISSGoiania", "2.00", kHostGoiania);
  const auto ler = [&c](const std::string& exterior) -> const TNFSe& {
    c.t.nfse.NotasFiscais().Clear();
    c.t.nfse.NotasFiscais().LoadFromString(
        "<CompNfse><Nfse><InfNfse><Numero>3</Numero><PrestadorServico><Endereco><Endereco>Rua P"
        "</Endereco><CodigoMunicipio>5208707</CodigoMunicipio></Endereco></PrestadorServico>"
        "<DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico><TomadorServico>"
        "<Endereco><Logradouro>L</Logradouro><CodigoMunicipio>5208707</CodigoMunicipio>"
        "<Uf>XX</Uf></Endereco>" + exterior + "</TomadorServico></InfDeclaracaoPrestacaoServico>"
        "</DeclaracaoPrestacaoServico></InfNfse></Nfse></CompNfse>",
        false);
    return c.t.nfse.NotasFiscais().Items(0).NFSe();
  };
  const std::string arquivo = rtl::ProgramPath() + "CidadesISSGoiania.txt";
  ASSERT_FALSE(std::filesystem::exists(arquivo));
  EXPECT_EQ(ler("").Prestador.Endereco.xMunicipio, "");
  qvtest::WriteFile(arquivo, "5208706;Outra;GO\r\n208707; Goiânia ;GO\r\n");
  const TNFSe& n = ler("<EnderecoExterior><CodigoPais>249</CodigoPais></EnderecoExterior>");
  std::filesystem::remove(arquivo);
  EXPECT_EQ(n.Prestador.Endereco.xMunicipio, "Goiânia");
  EXPECT_EQ(n.Prestador.Endereco.UF, "GO");
  EXPECT_EQ(n.Prestador.Endereco.Endereco, "Rua P");
  EXPECT_EQ(n.Tomador.Endereco.xMunicipio, "Goiânia");
  EXPECT_EQ(n.Tomador.Endereco.Endereco, "");
  EXPECT_EQ(n.Tomador.Endereco.UF, "EX");
  EXPECT_EQ(ler("<EnderecoExterior><CodigoPais>1058</CodigoPais></EnderecoExterior>")
                .Tomador.Endereco.UF,
            "XX");
}

// The SHA-512 of the text's characters 33 to 126 followed by the key, by sha512sum.
std::string Sha512sumiiBrasil(const std::string& texto, const std::string& chave) {
  std::string filtrado;
  for (const char ch : texto)
    if (static_cast<unsigned char>(ch) >= 33 && static_cast<unsigned char>(ch) <= 126)
      filtrado += ch;
  qvtest::TTempDir dir;
  const std::string arquivo = dir.File("conteudo.txt");
  qvtest::WriteFile(arquivo, filtrado + chave);
  const TResultado r = Executar("sha512sum '" + arquivo + "'");
  return r.ok ? r.saida.substr(0, 128) : r.saida;
}

// iiBrasil: Integridade ends GerarNfseEnvio with sha512sum's digest of the content and the
// key; blanks and accented letters between or in the content leave it, any other character or
// the key change it; the batch carries none, the cancellation and the substitution end with it.
TEST(ProvedoresABRASF2Passos, iiBrasilIntegridade) {
  TCenario2 c("iiBrasil", "2.04");
  const std::string& msg = c.Rodar(svGerar).ArquivoEnvio;
  const std::size_t ini = msg.find('>', msg.find("<GerarNfseEnvio")) + 1;
  const std::size_t integ = msg.find("<Integridade>");
  ASSERT_NE(integ, std::string::npos) << msg;
  const std::string digest = msg.substr(integ + 13, 128);
  EXPECT_EQ(msg.substr(integ + 13 + 128), "</Integridade></GerarNfseEnvio>") << msg;
  EXPECT_EQ(msg.substr(integ - 6, 6), "</Rps>") << msg;
  EXPECT_EQ(digest, Sha512sumiiBrasil(msg.substr(ini, integ - ini), "chave-acesso"));
  for (const char ch : digest) EXPECT_TRUE(std::isxdigit(ch) && !std::isupper(ch)) << digest;

  TRUViNFSeX& x = c.t.nfse;
  const std::string base = x.GerarIntegridade("<a>Serviço b</a>");
  EXPECT_EQ(x.GerarIntegridade("<a>\r\n Servi\xc3\xa7o\t b</a>"), base);
  EXPECT_EQ(x.GerarIntegridade("<a>Servi\xc3\xa3o b</a>"), base);
  EXPECT_NE(x.GerarIntegridade("<a>Servico b</a>"), base);
  x.Configuracoes().Geral().Emitente().WSChaveAcesso = "";
  EXPECT_EQ(x.GerarIntegridade("<a>b</a>"), Sha512sumiiBrasil("<a>b</a>", ""));
  x.Configuracoes().Geral().Emitente().WSChaveAcesso = "outra";
  EXPECT_NE(x.GerarIntegridade("<a>Serviço b</a>"), base);

  EXPECT_EQ(c.Rodar(svLote).ArquivoEnvio.find("Integridade"), std::string::npos);
  const std::string& canc = RodarPassos(c, svCancelamento).ArquivoEnvio;
  EXPECT_NE(canc.find("</Pedido><Integridade>"), std::string::npos) << canc;
  const std::string& subst = RodarPassos(c, svSubstituicao).ArquivoEnvio;
  EXPECT_TRUE(subst.ends_with("</Integridade></SubstituirNfseEnvio>")) << subst;
}

// iiBrasil's writer: RPS 12 series A1 leaves InfID.ID "Rps12A1"; 1000 rooms are 1000 Quarto
// and one alert; no room, no Quartos; the INI rooms up to the first missing section.
TEST(ProvedoresABRASF2Passos, iiBrasilQuartosEId) {
  TCenario2 c("iiBrasil", "2.04");
  TNFSe n = NotaRps();
  n.IdentificacaoRps.Numero = "12";
  n.IdentificacaoRps.Serie = "A1";
  std::string xml, alertas;
  c.t.nfse.Provider()->GerarXml(n, xml, alertas);
  EXPECT_EQ(n.InfID.ID, "Rps12A1");
  EXPECT_EQ(xml.find("<Quartos>"), std::string::npos) << xml;
  for (int i = 1; i <= 1000; ++i) {
    TQuartoCollectionItem& q = n.Quartos.New();
    q.CodigoInternoQuarto = i;
    q.QtdHospedes = 2;
    q.CheckIn = rtl::EncodeDate(2024, 3, 10);
    q.QtdDiarias = 3;
    q.ValorDiaria = 150;
  }
  c.t.nfse.Provider()->GerarXml(n, xml, alertas);
  std::size_t quartos = 0;
  for (std::size_t p = xml.find("<Quarto>"); p != std::string::npos;
       p = xml.find("<Quarto>", p + 1))
    ++quartos;
  EXPECT_EQ(quartos, 1000u);
  EXPECT_NE(xml.find("<Quarto><CodigoInternoQuarto>1</CodigoInternoQuarto><QtdHospedes>2"
                     "</QtdHospedes><CheckIn>2024-03-10</CheckIn><QtdDiaria>3</QtdDiaria>"
                     "<ValorDiaria>150.00</ValorDiaria></Quarto>"),
            std::string::npos);
  EXPECT_NE(xml.find("</Quartos></InfDeclaracaoPrestacaoServico>"), std::string::npos);
  const std::string aviso = "Máximo 999";
  ASSERT_NE(alertas.find(aviso), std::string::npos) << alertas;
  EXPECT_EQ(alertas.find(aviso), alertas.rfind(aviso)) << alertas;

  c.t.nfse.NotasFiscais().Clear();
  ASSERT_TRUE(c.t.nfse.NotasFiscais().LoadFromIni(
      "[IdentificacaoRps]\r\nNumero=1\r\nSerie=A\r\nTipo=1\r\n"
      "[Quartos001]\r\nCodigoInternoQuarto=7\r\nQtdHospedes=2\r\nValorDiaria=10,5\r\n"
      "[Quartos002]\r\nCodigoInternoQuarto=x\r\n[Quartos004]\r\nCodigoInternoQuarto=9\r\n"));
  const TQuartoCollection& lidos = c.t.nfse.NotasFiscais().Items(0).NFSe().Quartos;
  ASSERT_EQ(lidos.Count(), 2);
  EXPECT_EQ(lidos[0].CodigoInternoQuarto, 7);
  EXPECT_DOUBLE_EQ(lidos[0].ValorDiaria, 10.5);
  EXPECT_EQ(lidos[1].CodigoInternoQuarto, 0);
}

// iiBrasil's answers: InformacoesNfse gives number, series and code, the link decoded from
// Base64; a text answer is an error of empty code, then X202.
TEST(ProvedoresABRASF2Passos, iiBrasilRespostas) {
  TCenario2 c("iiBrasil", "2.04");
  const std::string link = "https://nfse.exemplo.invalid/nota?n=5&c=AB";
  c.peer.Responder(Envelope("<R><outputXML>&lt;GerarNfseResposta&gt;&lt;InformacoesNfse&gt;"
                            "&lt;NumeroNfse&gt;5&lt;/NumeroNfse&gt;&lt;CodigoVerificacao&gt;AB"
                            "&lt;/CodigoVerificacao&gt;&lt;LinkNfse&gt;" +
                            rtl::EncodeBase64(link) +
                            "&lt;/LinkNfse&gt;&lt;/InformacoesNfse&gt;&lt;/GerarNfseResposta&gt;"
                            "</outputXML></R>"));
  c.Rodar(svGerar);
  const TNFSeEmiteResponse& e = c.t.nfse.WebService().Emite;
  EXPECT_EQ(ErrosDaResposta(e), "");
  EXPECT_EQ(e.NumeroNota, "5");
  EXPECT_EQ(e.SerieNota, "");
  EXPECT_EQ(e.CodigoVerificacao, "AB");
  EXPECT_EQ(e.Link, link);

  c.peer.Responder("Servico indisponivel & fora do ar");
  c.Rodar(svGerar);
  EXPECT_EQ(ErrosDaResposta(c.t.nfse.WebService().Emite),
            " Servico indisponivel & fora do ar\nX202 Lista de NFSe não encontrada! (ListaNfse)\n");
}

}  // namespace
}  // namespace nfse::teste
