// Tecnos on a plain-HTTP local peer: the services INI row makes the provider; each service
// goes out as its reviewed golden says, escaped in "remessa" under its ASMX action, the RPS
// and the cancellation signed (xmlsec1); the system's own Ids, the company name in the
// queries, the configured municipality in the cancellation; the answers' messages ("A0000"
// an alert), the returned notes in tcCompNfse, one missing a wrapper an error of its own;
// the layout's groups as the writer makes them and the reader and the INI read them.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <typeindex>
#include <vector>

#include "fiscal/nfse/provider/tests/nfsex_abrasf_teste.h"
#include "fiscal/nfse/provider/tests/nfsex_golden_teste.h"
#include "fiscal/nfse/providers/abrasf2_familia.h"
#include "fiscal/nfse/providers/tecnos_abrasf.h"
#include "fiscal/nfse/providers/tests/membros_teste.h"
#include "platform/rtl/datetime.h"

namespace nfse::teste {
namespace {

constexpr const char* kCnpj = "12.345.678/0001-95";

// The answer's Body as the ASMX service writes it: the ABRASF answer escaped inside the
// operation's result element.
std::string RespostaAsmx(const std::string& operacao, const std::string& resposta) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
         "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><" +
         operacao + "Response xmlns=\"http://tempuri.org/\"><" + operacao + "Result>" +
         EscaparCarga(resposta) + "</" + operacao + "Result></" + operacao +
         "Response></soap:Body></soap:Envelope>";
}

struct TCenarioTecnos {
  TCenarioTecnos() {
    const std::string url = peer.Url();
    t.ServicosIni("[4300406]\r\nNome=Alegrete\r\nUF=RS\r\nProvedor=Tecnos\r\nVersao=2.01\r\n"
                  "ProRecepcionar=" + url + "\r\nHomRecepcionar=" + url + "\r\n",
                  4300406);
    TConfiguracoesNFSe& c = t.nfse.Configuracoes();
    c.Geral().SetConsultaAposCancelar(false);
    c.Geral().SetConsultaLoteAposEnvio(false);
    c.Geral().Emitente().CNPJ = kCnpj;
    c.Geral().Emitente().RazSocial = "Construções & Cia";
    Provedor().ConfigSchemas().Validar = false;
    peer.Responder(Envelope("<R><return/></R>"));
  }
  TRUViNFSeXProvider& Provedor() { return dynamic_cast<TRUViNFSeXProvider&>(*t.nfse.Provider()); }
  TNFSe& Nota() {
    t.nfse.NotasFiscais().Clear();
    t.Notas(1);
    TNFSe& n = t.nfse.NotasFiscais().Items(0).NFSe();
    n.Prestador.IdentificacaoPrestador.CpfCnpj = kCnpj;
    return n;
  }
  // The RPS as the provider's writer makes it.
  std::string Rps(TNFSe& n) {
    auto w = Provedor().CriarGravadorXml(n);
    w->GerarXml();
    return w->Document().Root()->OuterXml();
  }

  TPeerABRASF peer{qvtest::TPeerTls::Plain};
  TCenarioPipeline t;
};

const std::vector<std::string> kIdsTecnos = {"InfDeclaracaoPrestacaoServico",
                                             "InfPedidoCancelamento"};

TEST(ProvedorTecnos, LinhaDoIniCriaOProvedor) {
  TCenarioTecnos c;
  IRUViNFSeXProvider& p = *c.t.nfse.Provider();
  EXPECT_EQ(std::type_index(typeid(p)), std::type_index(typeid(TRUViNFSeProviderTecnos201)));
  EXPECT_EQ(c.Provedor().ConfigWebServices().VersaoDados, "20.01");
}

TEST(ProvedorTecnos, CadaServicoNoPar) {
  TCenarioTecnos c;
  const std::string ano = std::to_string(rtl::YearOf(rtl::Now()));
  for (const auto s : {svLote, svSincrono, svConsultaLote, svFaixa, svRps, svPrestado, svTomado,
                       svCancelamento}) {
    const std::string nome = std::string("tecnos201-") + kNomesServico[s];
    SCOPED_TRACE(nome);
    if (s == svLote || s == svSincrono) c.Nota();
    const std::size_t antes = c.peer.Pedidos().size();
    const TNFSeWebserviceResponse& r = RodarMembro(s, c.t);
    const std::vector<qvtest::TPeerRequest> pedidos = c.peer.Pedidos();
    ASSERT_EQ(pedidos.size(), antes + 1) << ErrosDaResposta(r);
    const qvtest::TPeerRequest& q = pedidos.back();
    // The lot's Id carries the current year.
    std::string golden = std::regex_replace(PedidoGolden(q), std::regex(R"(127\.0\.0\.1:[0-9]+)"),
                                            "127.0.0.1:PORTA");
    golden = std::regex_replace(golden, std::regex("Id=\"1" + ano), "Id=\"1ANO");
    ConferirFixture(nome + ".xml", golden);
    EXPECT_EQ(q.Header("SOAPAction").rfind("http://tempuri.org/m", 0), 0u) << q.Header("SOAPAction");
    EXPECT_EQ(q.Body.find("cabecalho"), std::string::npos) << q.Body;
    const TResultado envelope = BemFormado(q.Body);
    EXPECT_TRUE(envelope.ok) << envelope.saida << q.Body;
    // What the server decodes is exactly the message that was built and signed.
    EXPECT_EQ(CargaMembro(q.Body, "remessa"), r.ArquivoEnvio);
    const TResultado bem = BemFormado(r.ArquivoEnvio);
    EXPECT_TRUE(bem.ok) << bem.saida << r.ArquivoEnvio;
    if (r.ArquivoEnvio.find("<Signature") != std::string::npos) {
      const TResultado a = VerificarAssinaturaIds(r.ArquivoEnvio, kIdsTecnos);
      EXPECT_TRUE(a.ok) << a.saida << "\n" << r.ArquivoEnvio;
    }
  }
  // The single RPS and the substitution are not served: refused, nothing sent.
  for (const auto s : {svGerar, svSubstituicao}) {
    SCOPED_TRACE(kNomesServico[s]);
    c.Nota();
    const std::size_t antes = c.peer.Pedidos().size();
    const TNFSeWebserviceResponse& r = RodarMembro(s, c.t);
    EXPECT_EQ(c.peer.Pedidos().size(), antes);
    EXPECT_GT(r.Erros.Count(), 0);
  }
}

TEST(ProvedorTecnos, IdsDoSistema) {
  TCenarioTecnos c;
  TNFSe& n = c.Nota();
  n.IdentificacaoRps.Numero = "123";
  const std::string rps = c.Rps(n);
  EXPECT_NE(rps.find("Id=\"1123456780001950000000000000123\""), std::string::npos) << rps;

  auto& p = dynamic_cast<TRUViNFSeProviderTecnos201&>(c.Provedor());
  EXPECT_EQ(p.MontarIdLote("7"), " Id=\"1" + std::to_string(rtl::YearOf(rtl::Now())) +
                                     "123456780001950000000000000007\"");
  EXPECT_EQ(p.MontarIdCancelamento("12345678000195", "999", "123"),
            " Id=\"12345678000195000000123\"");
}

// The company name goes before the registration, without accents and escaped; the
// cancellation names the configured municipality and carries the reason.
TEST(ProvedorTecnos, RazaoSocialNasConsultasEMunicipioNoCancelamento) {
  TCenarioTecnos c;
  c.t.nfse.ConsultarLoteRps("P1", "5");
  const std::string& lote = c.t.nfse.WebService().ConsultaLoteRps.ArquivoEnvio;
  EXPECT_NE(lote.find("<RazaoSocial>Construcoes &amp; Cia</RazaoSocial><InscricaoMunicipal>"),
            std::string::npos)
      << lote;
  c.t.nfse.ConsultarNFSePorRps("1", "A", "1");
  const std::string& rps = c.t.nfse.WebService().ConsultaNFSeporRps.ArquivoEnvio;
  EXPECT_NE(rps.find("<RazaoSocial>Construcoes &amp; Cia</RazaoSocial>"), std::string::npos) << rps;

  TInfCancelamento inf;
  inf.NumeroNFSe = "123";
  inf.CodCancelamento = "2";
  inf.MotCancelamento = "Erro";
  inf.CodMunicipio = 3550308;
  c.t.nfse.CancelarNFSe(inf);
  const std::string& canc = c.t.nfse.WebService().CancelaNFSe.ArquivoEnvio;
  EXPECT_NE(canc.find("<CodigoMunicipio>4300406</CodigoMunicipio>"), std::string::npos) << canc;
  EXPECT_NE(canc.find("<InfPedidoCancelamento Id=\"12345678000195000000123\">"),
            std::string::npos)
      << canc;
  EXPECT_NE(canc.find("<MotivoCancelamento>Erro</MotivoCancelamento>"), std::string::npos) << canc;

  TInfCancelamento semMotivo = inf;
  semMotivo.MotCancelamento.clear();
  c.t.nfse.CancelarNFSe(semMotivo);
  EXPECT_NE(ErrosDaResposta(c.t.nfse.WebService().CancelaNFSe).find("X110"), std::string::npos);
}

std::string CompNfse(const std::string& numero, const std::string& rps, bool comTc = true) {
  const std::string decl =
      "<DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico>" +
      (rps.empty() ? std::string()
                   : "<Rps><IdentificacaoRps><Numero>" + rps +
                         "</Numero><Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps></Rps>") +
      "<OptanteSimplesNacional>1</OptanteSimplesNacional></InfDeclaracaoPrestacaoServico>"
      "</DeclaracaoPrestacaoServico>";
  const std::string nfse = "<Nfse><InfNfse><Numero>" + numero +
                           "</Numero><CodigoVerificacao>CV" + numero +
                           "</CodigoVerificacao><DataEmissao>2025-03-01T10:00:00</DataEmissao>" +
                           decl + "</InfNfse></Nfse>";
  return "<CompNfse>" + (comTc ? "<tcCompNfse>" + nfse + "</tcCompNfse>" : nfse) + "</CompNfse>";
}

// The synchronous answer under its other name, with xsi:nil: three notes of which only the
// first has its RPS, then one without tcCompNfse; the messages "A0000" (alert) and "L000"
// (error).
TEST(ProvedorTecnos, RespostaSincronaComNotasEMensagens) {
  TCenarioTecnos c;
  c.Nota();
  const std::string resposta =
      "<EnviarLoteRpsSincronoResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\" "
      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><NumeroLote>5</NumeroLote>"
      "<DataRecebimento xsi:nil=\"true\"/><Protocolo>P-9</Protocolo><ListaNfse>" +
      CompNfse("100", "1") + CompNfse("101", "") + CompNfse("102", "") +
      CompNfse("103", "", false) +
      "</ListaNfse><ListaMensagemRetorno><MensagemRetorno><Codigo>A0000</Codigo><Mensagem>"
      "Processado</Mensagem></MensagemRetorno><MensagemRetorno><Codigo>L000</Codigo><Mensagem>"
      "Aviso</Mensagem></MensagemRetorno></ListaMensagemRetorno></EnviarLoteRpsSincronoResposta>";
  c.peer.Responder(RespostaAsmx("mEnvioLoteRPSSincronoComRetornoLista", resposta));
  c.t.nfse.Emitir("5", meLoteSincrono, false);
  const TNFSeEmiteResponse& r = c.t.nfse.WebService().Emite;
  EXPECT_FALSE(r.Sucesso);
  EXPECT_EQ(r.Protocolo, "P-9");
  EXPECT_EQ(r.ArquivoRetorno.find("xsi:nil"), std::string::npos) << r.ArquivoRetorno;
  ASSERT_EQ(r.Alertas.Count(), 1);
  EXPECT_EQ(r.Alertas.Items(0).Codigo, "A0000");
  const std::string erros = ErrosDaResposta(r);
  EXPECT_NE(erros.find("L000 Aviso"), std::string::npos) << erros;
  EXPECT_NE(erros.find("tcCompNfse"), std::string::npos) << erros;
  ASSERT_EQ(r.Resumos.Count(), 3);
  EXPECT_EQ(r.Resumos.Items(0).NumeroRps, "1");
  EXPECT_EQ(r.Resumos.Items(2).NumeroNota, "102");
  // The first by its RPS, the other two appended by their NFS-e numbers.
  TNotasFiscais& notas = c.t.nfse.NotasFiscais();
  ASSERT_EQ(notas.Count(), 3);
  EXPECT_EQ(notas.Items(0).NFSe().Numero, "100");
  EXPECT_EQ(notas.Items(0).NFSe().OptanteSimplesNacional, snNao);
  EXPECT_EQ(notas.Items(2).NFSe().Numero, "102");
  EXPECT_FALSE(notas.Items(2).NomeArq.empty());
}

// A message list holding Codigo and Mensagem itself is one message; an asynchronous lot reads
// only messages, date and protocol.
TEST(ProvedorTecnos, ListaDeMensagemDiretaELoteAssincrono) {
  TCenarioTecnos c;
  c.Nota();
  c.peer.Responder(RespostaAsmx(
      "mRecepcaoLoteRPS",
      "<RecepcaoLoteRPSResposta><Protocolo>P-1</Protocolo><ListaMensagemRetorno><Codigo>E10"
      "</Codigo><Mensagem>Falhou</Mensagem></ListaMensagemRetorno><ListaNfse/>"
      "</RecepcaoLoteRPSResposta>"));
  c.t.nfse.Emitir("5", meLoteAssincrono, false);
  const TNFSeEmiteResponse& r = c.t.nfse.WebService().Emite;
  EXPECT_EQ(ErrosDaResposta(r), "E10 Falhou\n");
  EXPECT_EQ(r.Protocolo, "P-1");
  EXPECT_EQ(r.Resumos.Count(), 0);
}

bool Tem(const std::string& xml, const std::string& trecho) {
  return xml.find(trecho) != std::string::npos;
}

TEST(EscritorTecnos, GruposDoLeiaute) {
  TCenarioTecnos c;
  {
    TNFSe& n = c.Nota();
    n.Servico.CodigoPais = 1058;
    n.Prestador.Endereco.CodigoMunicipio.clear();
    n.Intermediario = TDadosIntermediario();
    n.Servico.ResponsavelRetencao = rtPrestador;
    const std::string x = c.Rps(n);
    EXPECT_TRUE(Tem(x, "\"><tcDeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico "
                       "xmlns=\"http://www.abrasf.org.br/nfse.xsd\" Id=\"1"))
        << x;
    EXPECT_TRUE(Tem(x, "<Servico><tcDadosServico><Valores>")) << x;
    EXPECT_TRUE(Tem(x, "<RpsSubstituido><Numero></Numero><Serie></Serie><Tipo>1</Tipo>"
                       "</RpsSubstituido>"))
        << x;
    EXPECT_TRUE(Tem(x, "<Intermediario><IdentificacaoIntermediario><CpfCnpj><Cpf></Cpf>"
                       "</CpfCnpj><InscricaoMunicipal></InscricaoMunicipal>"
                       "</IdentificacaoIntermediario><RazaoSocial></RazaoSocial></Intermediario>"))
        << x;
    EXPECT_TRUE(Tem(x, "<ValorCbs>0.00</ValorCbs></Valores>")) << x;
    EXPECT_FALSE(Tem(x, "CodigoPaisPrestacao")) << x;
    EXPECT_TRUE(Tem(x, "<IdCidade>3106200</IdCidade>")) << x;
    EXPECT_FALSE(Tem(x, "<Imovel")) << x;
    EXPECT_FALSE(Tem(x, "<Destinatario")) << x;
    EXPECT_FALSE(Tem(x, "<ComercioExterior")) << x;
    EXPECT_TRUE(Tem(x, "<ResponsavelRetencao></ResponsavelRetencao>")) << x;  // rtPrestador
    EXPECT_TRUE(Tem(x, "<PercentualCargaTributariaEstadual>0</PercentualCargaTributariaEstadual>"
                       "<ValorCargaTributariaEstadual>0</ValorCargaTributariaEstadual>"
                       "<PercentualCargaTributariaMunicipal>"))
        << x;
  }
  {
    TNFSe& n = c.Nota();
    n.Servico.CodigoPais = 249;
    n.Servico.comExt.tpMoeda = 220;
    n.IBSCBS.imovel.cCIB = "12345678";
    n.IBSCBS.imovel.ender.CEP = "01001000";
    n.IBSCBS.imovel.ender.endExt.cEndPost = "10001";
    n.IBSCBS.dest.xNome = "Destino";
    n.IBSCBS.tpEnteGov = dfe::tcgConsorcioPublico;
    n.ConstrucaoCivil.CodigoObra = "OB1";
    n.ConstrucaoCivil.Endereco.CEP = "01001-000";
    n.ConstrucaoCivil.Endereco.Numero = "12A";
    const std::string x = c.Rps(n);
    EXPECT_TRUE(Tem(x, "<CodigoPais>0249</CodigoPais><CodigoPaisPrestacao>0249"
                       "</CodigoPaisPrestacao>"))
        << x;
    EXPECT_TRUE(Tem(x, "<ComercioExterior><ModoPrestacao>")) << x;
    EXPECT_TRUE(Tem(x, "<Imovel><end_exterior>0</end_exterior>")) << x;
    EXPECT_TRUE(Tem(x, "<cep>01001000</cep><end_exterior>1</end_exterior>")) << x;
    EXPECT_TRUE(Tem(x, "<Destinatario><endereco><cep></cep>")) << x;
    EXPECT_TRUE(Tem(x, "<CpfCnpj><Cpf></Cpf></CpfCnpj><exterior>true</exterior>")) << x;
    EXPECT_TRUE(Tem(x, "<TipoEnteGovervamental></TipoEnteGovervamental>")) << x;
    EXPECT_TRUE(Tem(x, "<NumeroObra>12</NumeroObra>")) << x;
    EXPECT_TRUE(Tem(x, "<CepObra>01001000</CepObra>")) << x;
  }
  {
    TNFSe& n = c.Nota();
    n.IBSCBS.imovel.cCIB = "12345678";
    n.RegimeEspecialTributacao = retMicroempresarioEmpresaPP;
    n.Servico.ResponsavelRetencao = rtTomador;
    const std::string x = c.Rps(n);
    EXPECT_TRUE(Tem(x, "<Imovel></Imovel>") || Tem(x, "<Imovel/>")) << x;
    EXPECT_TRUE(Tem(x, "<RegimeEspecialTributacao>6</RegimeEspecialTributacao>")) << x;
    EXPECT_TRUE(Tem(x, "<ResponsavelRetencao>2</ResponsavelRetencao>")) << x;
  }
}

TEST(LeitorTecnos, NotaConstrucaoEIni) {
  TCenarioTecnos c;
  TNotasFiscais& notas = c.t.nfse.NotasFiscais();
  notas.Clear();
  ASSERT_TRUE(notas.LoadFromString(
      "<CompNfse><tcCompNfse><Nfse><InfNfse><Numero>77</Numero><DeclaracaoPrestacaoServico>"
      "<InfDeclaracaoPrestacaoServico><ConstrucaoCivil><LocalConstrucao>Obra</LocalConstrucao>"
      "<Cib>42</Cib><NumeroObra>12</NumeroObra><CepObra>01001000</CepObra></ConstrucaoCivil>"
      "<OptanteSimplesNacional>2</OptanteSimplesNacional></InfDeclaracaoPrestacaoServico>"
      "</DeclaracaoPrestacaoServico></InfNfse></Nfse></tcCompNfse></CompNfse>"));
  ASSERT_EQ(notas.Count(), 1);
  const TNFSe& n = notas.Items(0).NFSe();
  EXPECT_EQ(n.Numero, "77");
  EXPECT_EQ(n.OptanteSimplesNacional, snSim);
  EXPECT_EQ(n.ConstrucaoCivil.LocalConstrucao, "Obra");
  EXPECT_EQ(n.ConstrucaoCivil.Cib, 42);
  EXPECT_EQ(n.ConstrucaoCivil.Endereco.CEP, "01001000");

  notas.Clear();
  ASSERT_TRUE(notas.LoadFromIni(
      "[IdentificacaoRps]\r\nNumero=1\r\nSerie=A\r\nTipo=1\r\n"
      "[IBSCBSValores]\r\nIbsMunicipal=0,5\r\nValorCbs=9,9\r\n"
      "[ConstrucaoCivil]\r\nCodigoObra=OB1\r\nCib=7\r\n"
      "[Servico]\r\nResponsavelRetencao=3\r\nItemListaServico=1401\r\n"));
  ASSERT_EQ(notas.Count(), 1);
  const TNFSe& i = notas.Items(0).NFSe();
  EXPECT_DOUBLE_EQ(i.IBSCBS.valores.IbsMunicipal, 0.5);
  EXPECT_DOUBLE_EQ(i.IBSCBS.valores.ValorCbs, 9.9);
  EXPECT_EQ(i.ConstrucaoCivil.CodigoObra, "OB1");
  EXPECT_EQ(i.ConstrucaoCivil.Cib, 7);
  EXPECT_EQ(i.ConstrucaoCivil.Endereco.Numero, "0");
  EXPECT_EQ(i.Servico.ResponsavelRetencao, rtIntermediario);
  EXPECT_EQ(i.Servico.ItemListaServico, "1401");
}

}  // namespace
}  // namespace nfse::teste
