// ISSLencois: the "Nota" of one RPS and the cancellation, each escaped inside apl2:xml of a
// SOAP 1.2 call whose action is the service namespace and the operation, at a local peer
// (no client certificate); the recorded answers read into the notes. The municipality's
// schemas are not shipped: the tests validate against a permissive stand-in, and one shows
// that without the file nothing is sent.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/provider/tests/nfsex_golden_teste.h"
#include "fiscal/nfse/providers/isslencois_proprio.h"
#include "fiscal/nfse/providers/tests/proprio_teste.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "tests/peers/peers.h"
#include "tests/peers/tls_peer.h"
#include "tests/support/test_support.h"

namespace nfse::teste {
namespace {

using qvtest::TPeerRequest;
using qvtest::TPeerResponse;
using qvtest::TTlsPeer;

constexpr const char* kNsLencois = "https://nfse.municipio.exemplo/ws/";

// Any element of the namespace's root, any content: the municipality's schema is not ours.
std::string EsquemaPermissivoLencois(const std::string& ns) {
  return "<?xml version=\"1.0\"?><xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
         "targetNamespace=\"" + ns + "\" elementFormDefault=\"qualified\"><xs:element "
         "name=\"Nota\"><xs:complexType><xs:sequence><xs:any processContents=\"skip\" "
         "minOccurs=\"0\" maxOccurs=\"unbounded\"/></xs:sequence></xs:complexType></xs:element>"
         "</xs:schema>";
}

TNFSe NotaLencois() {
  TNFSe n;
  n.Numero = "15";
  n.IdentificacaoRps.Numero = "15";
  n.DataEmissao = rtl::EncodeDate(2024, 5, 6);
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "321";
  n.Prestador.IdentificacaoPrestador.CpfCnpj = "11222333000181";
  TDadosTomador& t = n.Tomador;
  t.IdentificacaoTomador.CpfCnpj = "123.456.789-09";
  t.RazaoSocial = "Maria <Silva> & Filhos";
  t.Endereco.Endereco = "Rua Tres";
  t.Endereco.Numero = "3";
  t.Endereco.Bairro = "Centro";
  t.Endereco.CodigoMunicipio = "3526803";
  t.Contato.Email = "maria@exemplo.com.br";
  n.Servico.CodigoMunicipio = "3526803";
  n.Servico.Discriminacao = "Servico de manutencao";
  TValores& v = n.Servico.Valores;
  v.ValorServicos = 250;
  v.Aliquota = 2.5;
  v.ValorIr = 3.75;
  return n;
}

class TCenarioLencois {
public:
  explicit TCenarioLencois(const std::string& url, bool comEsquemas = true) {
    TConfiguracoesNFSe& c = nfse.Configuracoes();
    c.Geral().SetSSLCryptLib(dfe::cryOpenSSL);
    c.Geral().SetSSLHttpLib(dfe::httpOpenSSL);
    c.Geral().SetSSLXmlSignLib(dfe::xsLibXml2);
    c.WebServices().SetTimeOut(10000);
    c.WebServices().SetUF("SP");
    c.WebServices().SetSalvar(true);
    c.WebServices().SetAmbiente(dfe::taProducao);
    c.Geral().SetSalvar(true);
    c.Geral().SetMontarPathSchema(false);
    c.Geral().SetConsultaLoteAposEnvio(false);
    c.Geral().SetConsultaAposCancelar(false);
    c.Arquivos().SetPathSalvar(pasta.File("salvar"));
    c.Arquivos().SetPathNFSe(pasta.File("notas"));
    c.Arquivos().SetPathRPS(pasta.File("rps"));
    std::filesystem::create_directories(pasta.File("esquemas"));
    if (comEsquemas) {
      for (const char* ns : {"NotaFiscal-Geracao.xsd", "NotaFiscal-Cancelamento.xsd"})
        qvtest::WriteFile(pasta.File("esquemas/") + ns, EsquemaPermissivoLencois(ns));
    }
    c.Arquivos().SetPathSchemas(pasta.File("esquemas"));
    nfse.SSL().SetArquivoCA(qvtest::PkiFile("ca.pem"));
    TEmitenteConfNFSe& e = c.Geral().Emitente();
    e.CNPJ = "11222333000181";
    e.InscMun = " 321 ";
    e.WSSenha = "chave&<9>";
    qvtest::WriteFile(pasta.File("servicos.ini"),
                      "[3526803]\r\nNome=Lencois Paulista\r\nUF=SP\r\nProvedor=ISSLencois\r\n"
                      "Versao=1.00\r\nProRecepcionar=" + url + "\r\nProNameSpace=" + kNsLencois +
                      "\r\n");
    c.Arquivos().SetIniServicos(pasta.File("servicos.ini"));
    nfse.LerCidades();
    c.Geral().SetCodigoMunicipio(3526803);
  }
  std::string Rps(TNFSe n) {
    std::string xml, a;
    nfse.Provider()->GerarXml(n, xml, a);
    return xml;
  }
  std::string Salvos() const {
    std::string tudo;
    for (const auto& e : std::filesystem::recursive_directory_iterator(pasta.Path()))
      if (e.is_regular_file() && e.path().filename() != "servicos.ini" &&
          e.path().extension() != ".xsd")
        tudo += qvtest::ReadFile(e.path().string());
    return tudo;
  }
  qvtest::TTempDir pasta;
  TRUViNFSeX nfse;
};

// The XML entities of `texto` escaped, as a SOAP 1.2 result carries a document.
std::string EscaparLencois(const std::string& texto) {
  std::string s;
  for (const char c : texto) {
    if (c == '<') s += "&lt;";
    else if (c == '>') s += "&gt;";
    else if (c == '&') s += "&amp;";
    else s += c;
  }
  return s;
}

TPeerResponse Soap12Lencois(const std::string& operacao, const std::string& documento) {
  TPeerResponse r;
  r.Headers = {{"Content-Type", "application/soap+xml; charset=utf-8"}};
  r.Body = "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
           "xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><" + operacao +
           "Response xmlns=\"" + kNsLencois + "\"><" + operacao + "Result>" +
           EscaparLencois(documento) + "</" + operacao + "Result></" + operacao +
           "Response></soap:Body></soap:Envelope>";
  return r;
}

// A recorded NFS-e of the system: issued under 840 for the PAS 15, not cancelled.
constexpr const char* kNotaLencois =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><Retorno xmlns=\"NotaFiscal-Geracao.xsd\">"
    "<url>https://nfse.municipio.exemplo/nota?n=840&amp;c=AB</url><Nota><Situacao>1</Situacao>"
    "<Numero>840</Numero><EmissaoData>2024-05-06</EmissaoData>"
    "<CodigoValidacao>AB12</CodigoValidacao><Prestador><Inscricao>11222333000181</Inscricao>"
    "<InscricaoMunicipal>321</InscricaoMunicipal><RazaoSocial>Prestadora</RazaoSocial>"
    "<SuperSimples>0</SuperSimples><Endereco><Logradouro>Av Um</Logradouro>"
    "<CidadeIBGE>3526803</CidadeIBGE><Cidade>Lencois Paulista</Cidade><Estado>SP</Estado>"
    "<Cep>18680000</Cep></Endereco><Atividade><Codigo>14.01</Codigo><Descricao>Manutencao"
    "</Descricao><CidadeExecucao>3526803</CidadeExecucao></Atividade></Prestador>"
    "<PAS><Numero>15</Numero><DataGeracao>2024-05-06</DataGeracao>"
    "<DataProcessamento>2024-05-06T09:10:11</DataProcessamento></PAS>"
    "<Descricao>Servico;de manutencao</Descricao><Tomador><Inscricao>12345678909</Inscricao>"
    "<Nome>Maria</Nome><Endereco><TipoPessoa>1</TipoPessoa><CidadeIBGE>3526803</CidadeIBGE>"
    "</Endereco></Tomador><BaseDeCalculo>250.00</BaseDeCalculo><ValorISS>6.25</ValorISS>"
    "<ValorTotal>250.00</ValorTotal><Aliquota>2.500000</Aliquota>"
    "<RetencaoIRRF>3.75</RetencaoIRRF><Informacoes><Informacao>Linha A</Informacao>"
    "<Informacao>Linha B</Informacao></Informacoes></Nota></Retorno>";

TEST(ISSLencois, SelecionadoPeloMunicipio) {
  TCenarioLencois t("https://127.0.0.1:1/ws");
  ASSERT_NE(t.nfse.Provider(), nullptr);
  EXPECT_EQ(typeid(*t.nfse.Provider()), typeid(TRUViNFSeProviderISSLencois));
}

// One RPS: the Nota escaped in apl2:xml ("&" first), the action in the SOAP 1.2 content type,
// the password blanked in what is saved; the answer's Nota loaded into the note sent.
TEST(ISSLencois, EmissaoEscapadaELeituraDaNota) {
  TTlsPeer peer([](const TPeerRequest&) { return Soap12Lencois("GerarNotaFiscal", kNotaLencois); },
                qvtest::TPeerTls::OptionalClientCert);
  peer.Start();
  TCenarioLencois t(peer.Url("/ws"));
  t.nfse.NotasFiscais().New().NFSe() = NotaLencois();
  t.nfse.Emitir("1", meUnitario, false);
  const TNFSeEmiteResponse& r = t.nfse.WebService().Emite;
  ASSERT_EQ(r.Erros.Count(), 0) << r.Erros.Items(0).Codigo << " " << r.Erros.Items(0).Descricao;
  EXPECT_TRUE(r.Sucesso);
  EXPECT_EQ(r.NumeroNota, "840");
  EXPECT_EQ(r.CodigoVerificacao, "AB12");
  EXPECT_EQ(r.NumeroRps, "15");
  EXPECT_EQ(r.Link, "https://nfse.municipio.exemplo/nota?n=840&c=AB");

  const TPeerRequest q = peer.Requests().at(0);
  EXPECT_NE(q.Header("Content-Type").find(std::string("action=\"") + kNsLencois + "GerarNotaFiscal\""),
            std::string::npos)
      << q.Header("Content-Type");
  EXPECT_TRUE(q.ClientSubject.empty());
  const TResultado x = XmlBemFormado(q.Body);
  EXPECT_TRUE(x.ok) << x.saida << q.Body;
  ConferirFixture("isslencois-gerar.xml", q.Body, kGoldensProvedores);
  EXPECT_NE(q.Body.find("<apl2:GerarNotaFiscal><apl2:inscricaoMunicipal> 321 "
                        "</apl2:inscricaoMunicipal><apl2:validacao>chave&amp;&lt;9&gt;"
                        "</apl2:validacao><apl2:xml>&lt;Nota xmlns=\"NotaFiscal-Geracao.xsd\"&gt;"),
            std::string::npos)
      << q.Body;
  EXPECT_NE(q.Body.find("&lt;Nome&gt;Maria &amp;lt;Silva&amp;gt; &amp;amp; Filhos&lt;/Nome&gt;"),
            std::string::npos)
      << q.Body;
  const std::string salvos = t.Salvos();
  EXPECT_NE(salvos.find("validacao"), std::string::npos) << "nothing saved";
  EXPECT_EQ(salvos.find("chave&"), std::string::npos);

  ASSERT_EQ(t.nfse.NotasFiscais().Count(), 1);
  const TNotaFiscal& nota = t.nfse.NotasFiscais().Items(0);
  EXPECT_TRUE(nota.Confirmada);
  const TNFSe& n = nota.NFSe();
  EXPECT_EQ(n.Numero, "840");
  EXPECT_EQ(n.SituacaoNfse, snNormal);
  EXPECT_EQ(n.Link, r.Link);
  EXPECT_EQ(n.OptanteSimplesNacional, snNao);
  EXPECT_EQ(n.Prestador.Endereco.CodigoPais, 1058);
  EXPECT_EQ(n.Servico.MunicipioIncidencia, 3526803);
  EXPECT_EQ(n.Tomador.IdentificacaoTomador.Tipo, tpPJdoMunicipio);
  EXPECT_EQ(n.dhRecebimento, rtl::EncodeDateTime(2024, 5, 6, 9, 10, 11, 0));
  EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorLiquidoNfse, 246.25);
  EXPECT_EQ(n.InformacoesComplementares, "Linha A\r\nLinha B");
  EXPECT_EQ(n.NfseCancelamento.DataHora, 0);
}

// No schema file: the service stops before anything is sent, naming the file.
TEST(ISSLencois, SemEsquemaNadaEEnviado) {
  TTlsPeer peer([](const TPeerRequest&) { return Soap12Lencois("GerarNotaFiscal", kNotaLencois); },
                qvtest::TPeerTls::OptionalClientCert);
  peer.Start();
  TCenarioLencois t(peer.Url("/ws"), false);
  t.nfse.NotasFiscais().New().NFSe() = NotaLencois();
  try {
    t.nfse.Emitir("1", meUnitario, false);
    FAIL() << "sem exceção";
  } catch (const rtl::Exception& e) {
    EXPECT_NE(std::string(e.what()).find("NotaFiscal-Geracao.xsd\nNão encontrado"), std::string::npos)
        << e.what();
  }
  EXPECT_TRUE(peer.Requests().empty());
}

// The writer's groups on the notes that tell them apart.
TEST(ISSLencois, GruposDaNota) {
  TCenarioLencois t("https://127.0.0.1:1/ws");
  std::string xml = t.Rps(NotaLencois());
  for (const char* trecho :
       {"<Versao>1.1</Versao><InscricaoMunicipal>321</InscricaoMunicipal><PASNF><Numero>15"
        "</Numero><Data>2024-05-06</Data></PASNF><Tomador><CPF_CNPJ>12345678909</CPF_CNPJ>",
        "<Particular>0</Particular>", "<Aliquota>2.500000</Aliquota>",
        "<RetencaoIRRF>3.75</RetencaoIRRF>", "<EnviarEmail>1</EnviarEmail>"})
    EXPECT_NE(xml.find(trecho), std::string::npos) << trecho << "\n" << xml;
  EXPECT_EQ(xml.find("RecolhimentoFora"), std::string::npos);

  TNFSe so = NotaLencois();
  so.Tomador = TDadosTomador();
  so.Tomador.Contato.Email = "x@y.com";
  so.Tomador.Endereco.UF = "EX";
  so.Prestador.IdentificacaoPrestador.CpfCnpj = "12345678909";
  so.Servico.MunicipioIncidencia = 3550308;
  so.Servico.ResponsavelRetencao = rtPrestador;
  xml = t.Rps(so);
  EXPECT_EQ(xml.find("CPF_CNPJ"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<Endereco><Logradouro></Logradouro><Numero></Numero><Complemento>"
                     "</Complemento><Bairro></Bairro><Municipio></Municipio></Endereco><Email>x@y.com</Email><Particular>1</Particular>"),
            std::string::npos)
      << xml;
  EXPECT_NE(xml.find("<RecolhimentoFora><Aliquota>2.500000</Aliquota><Obrigacao"),
            std::string::npos)
      << xml;

  TNFSe vazio = NotaLencois();
  vazio.Tomador = TDadosTomador();
  EXPECT_NE(t.Rps(vazio).find("<Tomador></Tomador>"), std::string::npos) << t.Rps(vazio);
}

// Written and read back: the RPS fields the reader takes come back as they went.
TEST(ISSLencois, RpsLidoDeVolta) {
  TCenarioLencois t("https://127.0.0.1:1/ws");
  TNFSe n = NotaLencois();
  n.Servico.MunicipioIncidencia = 1;
  n.Servico.ResponsavelRetencao = rtTomador;
  const std::string xml = t.Rps(n);
  TNFSe lida;
  TtpXML tipo = txmlNFSe;
  std::string tratado;
  ASSERT_TRUE(t.nfse.Provider()->LerXML(xml, lida, tipo, tratado));
  EXPECT_EQ(tipo, txmlRPS);
  EXPECT_EQ(lida.Numero, "15");
  EXPECT_EQ(lida.DataEmissao, n.DataEmissao);
  EXPECT_EQ(lida.Prestador.IdentificacaoPrestador.InscricaoMunicipal, "321");
  EXPECT_EQ(lida.Tomador.IdentificacaoTomador.CpfCnpj, "12345678909");
  EXPECT_EQ(lida.Tomador.RazaoSocial, n.Tomador.RazaoSocial);
  EXPECT_EQ(lida.Tomador.Endereco.CodigoMunicipio, "3526803");
  EXPECT_EQ(lida.Tomador.Contato.Email, n.Tomador.Contato.Email);
  EXPECT_EQ(lida.Servico.CodigoMunicipio, "3526803");
  EXPECT_DOUBLE_EQ(lida.Servico.Valores.ValorServicos, 250);
  EXPECT_DOUBLE_EQ(lida.Servico.Valores.Aliquota, 2.5);
  EXPECT_DOUBLE_EQ(lida.Servico.Valores.ValorIr, 3.75);
  EXPECT_EQ(lida.Servico.ResponsavelRetencao, rtTomador);
}

// The answers: errors with their text, a missing Retorno, a list without notes, and the
// cancellation with and without its Cancelamento.
TEST(ISSLencois, RespostasGravadas) {
  std::string operacao = "GerarNotaFiscal";
  std::string resposta;
  TTlsPeer peer([&](const TPeerRequest&) { return Soap12Lencois(operacao, resposta); },
                qvtest::TPeerTls::OptionalClientCert);
  peer.Start();
  TCenarioLencois t(peer.Url("/ws"));
  struct TCaso {
    const char* resposta;
    const char* codigo;
    const char* descricao;
    const char* correcao;
  };
  const TCaso casos[] = {
      {"<Erros><Erro><Codigo>12</Codigo><Descricao>PAS repetido</Descricao><AvisoTecnico>ver"
       "</AvisoTecnico></Erro></Erros>",
       "12", "PAS repetido", "ver"},
      {"<Erros><Erro>Senha invalida</Erro></Erros>", "", "Senha invalida", ""},
      {"<Outro/>", "X201", "WebService retornou um XML vazio.", ""},
      {"<Retorno><url/></Retorno>", "X203", "Não foi retornado nenhuma NFSe.", ""},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.resposta);
    resposta = c.resposta;
    t.nfse.NotasFiscais().Clear();
    t.nfse.NotasFiscais().New().NFSe() = NotaLencois();
    t.nfse.Emitir("1", meUnitario, false);
    const TNFSeEmiteResponse& r = t.nfse.WebService().Emite;
    ASSERT_EQ(r.Erros.Count(), 1);
    EXPECT_EQ(r.Erros.Items(0).Codigo, c.codigo);
    EXPECT_EQ(r.Erros.Items(0).Descricao, c.descricao);
    EXPECT_EQ(r.Erros.Items(0).Correcao, c.correcao);
    EXPECT_FALSE(r.Sucesso);
  }

  // An answer for a note the list does not hold fills a new one, without X999.
  resposta = kNotaLencois;
  t.nfse.NotasFiscais().Clear();
  TNFSe outra = NotaLencois();
  outra.Numero = "99";
  outra.IdentificacaoRps.Numero = "99";
  t.nfse.NotasFiscais().New().NFSe() = outra;
  t.nfse.Emitir("1", meUnitario, false);
  EXPECT_EQ(t.nfse.WebService().Emite.Erros.Count(), 0);
  ASSERT_EQ(t.nfse.NotasFiscais().Count(), 2);
  EXPECT_EQ(t.nfse.NotasFiscais().Items(1).NFSe().Numero, "840");

  operacao = "CancelarNotaFiscal";
  TInfCancelamento inf;
  inf.NumeroNFSe = "840";
  inf.NumeroRps = 15;
  inf.DataEmissaoNFSe = rtl::EncodeDate(2024, 5, 6);
  inf.MotCancelamento = "Erro <no> & valor";
  inf.CodCancelamento = "2";
  inf.CodVerificacao = "AB12";
  const std::string cancelada =
      "<Retorno><url>u</url><Nota><Numero>840</Numero><CodigoValidacao>AB12</CodigoValidacao>"
      "<PAS><Numero>15</Numero><DataGeracao>2024-05-06</DataGeracao><DataProcessamento>"
      "2024-05-07T08:00:00</DataProcessamento></PAS><Cancelamento><DataCancelamento>2024-05-07"
      "</DataCancelamento><MotivoCodigo>2</MotivoCodigo></Cancelamento></Nota></Retorno>";
  resposta = "<?xml version=\"1.0\"?>" + cancelada;
  t.nfse.CancelarNFSe(inf);
  const TNFSeCancelaNFSeResponse& c = t.nfse.WebService().CancelaNFSe;
  ASSERT_EQ(c.Erros.Count(), 0) << c.Erros.Items(0).Descricao;
  EXPECT_TRUE(c.Sucesso);
  EXPECT_EQ(c.RetCancelamento.Situacao, "Nota Cancelada");
  EXPECT_EQ(c.RetCancelamento.MsgCanc, "NFS-e Cancelada com Sucesso");
  EXPECT_EQ(c.RetCancelamento.DataHora, rtl::EncodeDateTime(2024, 5, 7, 8, 0, 0, 0));
  EXPECT_EQ(c.DataCanc, rtl::EncodeDate(2024, 5, 6));
  const TPeerRequest q = peer.Requests().back();
  EXPECT_NE(q.Header("Content-Type").find("CancelarNotaFiscal"), std::string::npos);
  EXPECT_TRUE(XmlBemFormado(q.Body).ok) << q.Body;
  EXPECT_NE(q.Body.find("<apl2:CancelarNotaFiscal><apl2:inscricao> 321 </apl2:inscricao>"),
            std::string::npos)
      << q.Body;
  EXPECT_NE(q.Body.find("&lt;Nota xmlns=\"NotaFiscal-Cancelamento.xsd\"&gt;&lt;Versao&gt;1.1"
                        "&lt;/Versao&gt;&lt;InscricaoMunicipal&gt;321&lt;/InscricaoMunicipal&gt;"
                        "&lt;PASNF&gt;&lt;Numero&gt;15&lt;/Numero&gt;&lt;Data&gt;2024-05-06"),
            std::string::npos)
      << q.Body;
  EXPECT_NE(q.Body.find("&lt;DescricaoCancelamento&gt;Erro &amp;lt;no&amp;gt; &amp;amp; valor"
                        "&lt;/DescricaoCancelamento&gt;"),
            std::string::npos)
      << q.Body;

  resposta = "<Retorno><Nota><Numero>840</Numero></Nota></Retorno>";
  t.nfse.CancelarNFSe(inf);
  ASSERT_EQ(c.Erros.Count(), 1);
  EXPECT_EQ(c.Erros.Items(0).Codigo, "X209");
}

// The cancellation's checks, the first that fails; nothing is sent.
TEST(ISSLencois, ConferenciasDoCancelamento) {
  TTlsPeer peer([](const TPeerRequest&) { return Soap12Lencois("CancelarNotaFiscal", "<R/>"); },
                qvtest::TPeerTls::OptionalClientCert);
  peer.Start();
  TCenarioLencois t(peer.Url("/ws"));
  struct TCaso {
    void (*preparar)(TInfCancelamento&);
    const char* codigo;
    const char* texto;
  };
  const TCaso casos[] = {
      {[](TInfCancelamento& c) { c.NumeroNFSe = ""; }, "X108", "Número da NFSe não informado."},
      {[](TInfCancelamento& c) { c.NumeroRps = 0; }, "X102",
       "Número do RPS/DPS não informado. - PAS"},
      {[](TInfCancelamento& c) { c.DataEmissaoNFSe = 0; }, "X122",
       "Data Emissão da NFSe não informada."},
      {[](TInfCancelamento& c) { c.CodCancelamento = ""; }, "X109",
       "Código de Cancelamento não informado."},
      {[](TInfCancelamento& c) { c.CodVerificacao = ""; }, "X117",
       "Código de Verificação/Validação não informado."},
  };
  for (const TCaso& k : casos) {
    SCOPED_TRACE(k.codigo);
    TInfCancelamento inf;
    inf.NumeroNFSe = "840";
    inf.NumeroRps = 15;
    inf.DataEmissaoNFSe = rtl::EncodeDate(2024, 5, 6);
    inf.MotCancelamento = "Erro";
    inf.CodCancelamento = "2";
    inf.CodVerificacao = "AB12";
    k.preparar(inf);
    t.nfse.CancelarNFSe(inf);
    const TNFSeCancelaNFSeResponse& r = t.nfse.WebService().CancelaNFSe;
    ASSERT_EQ(r.Erros.Count(), 1);
    EXPECT_EQ(r.Erros.Items(0).Codigo, k.codigo);
    EXPECT_EQ(r.Erros.Items(0).Descricao, k.texto);
  }
  EXPECT_TRUE(peer.Requests().empty());
}

}  // namespace
}  // namespace nfse::teste
