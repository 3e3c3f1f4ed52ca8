// Smart4 on the local peer (no client certificate asked for): the NFSE documents escaped in
// ExecuteRequest with their operation code, the user and the password's MD5 (checked by
// md5sum), the digest blanked in saved copies, the protocol, inconsistencies and returned
// notes of the answers, and the NOTA written and read.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <typeinfo>

#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/providers/smart4_proprio.h"
#include "fiscal/nfse/providers/tests/soap_proprio_teste.h"
#include "platform/rtl/datetime.h"

namespace nfse::teste {
namespace {

constexpr const char* kNsSmart4 = "http://nfse.smart4.exemplo.invalid/";

struct TCenarioSmart4 : TCenarioSoap {
  TCenarioSmart4()
      : TCenarioSoap("Smart4", "1.00",
                     std::string("ProNameSpace=") + kNsSmart4 + "\r\nHomNameSpace=" + kNsSmart4 +
                         "\r\n",
                     "", qvtest::TPeerTls::OptionalClientCert) {}
};

// The answer of the operation: Mensagem holding the protocol or the NFSE document escaped.
std::string RespostaSmart4(const std::string& mensagem) {
  return Envelope("<ns:ExecuteRequestResponse xmlns:ns=\"" + std::string(kNsSmart4) +
                  "\"><ns:Mensagem>" + EscaparValorXml(mensagem) +
                  "</ns:Mensagem></ns:ExecuteRequestResponse>");
}

TNFSe NotaSmart4() {
  TNFSe n = NotaRps();
  n.NumeroLote = "7";
  n.Servico.MunicipioIncidencia = 3106200;
  n.Situacao = 1;
  for (const double valor : {100.0, 50.0}) {
    TItemServicoCollectionItem& it = n.Servico.ItemServico.New();
    it.Descricao = "Item";
    it.ValorUnitario = valor;
    it.Quantidade = 2;
  }
  return n;
}

std::string NotaRetornadaSmart4(const std::string& cod) {
  return "<NOTA><COD>" + cod + "</COD><LOTE>7</LOTE><SEQUENCIA>15</SEQUENCIA><RPS>CV" + cod +
         "</RPS><SITCOD>1</SITCOD><MESCOMP>3</MESCOMP><ANOCOMP>2024</ANOCOMP><DATA>14/03/2024"
         "</DATA><HORA>10:30:00</HORA><LINK>https://s4.exemplo.invalid/n?a=1&amp;b=2</LINK>"
         "<RETIDO>S</RETIDO><VALORTOTALSERVICOS>300.00</VALORTOTALSERVICOS><RETENCAO>15.00"
         "</RETENCAO><ICMS>1.00</ICMS><IPI>2.00</IPI><TOMPREFIXODESC>Av</TOMPREFIXODESC>"
         "<TOMLOGDESC>Paulista</TOMLOGDESC><SERVICOS><SERVICO><DESCRICAO>A</DESCRICAO>"
         "<QUANTIDADE>3</QUANTIDADE><VALOR>100.00</VALOR></SERVICO></SERVICOS></NOTA>";
}

TEST(Smart4, CriadoPelaLinhaDoMunicipio) {
  TCenarioSmart4 c;
  ASSERT_NE(c.t.nfse.Provider(), nullptr);
  EXPECT_EQ(typeid(*c.t.nfse.Provider()), typeid(TRUViNFSeProviderSmart4));
}

// LOCAL and the fields out of the municipality, the taker's nature, the item limit.
TEST(Smart4, NotaEscrita) {
  TCenarioSmart4 c;
  struct Caso {
    int incidencia;
    const char* documento;
    const char* local;
    const char* natureza;
  };
  for (const Caso& k : {Caso{3106200, "39053344705", "D", "F"},
                        Caso{3550308, "34028316000103", "F", "J"}}) {
    SCOPED_TRACE(k.local);
    TNFSe n = NotaSmart4();
    n.Servico.MunicipioIncidencia = k.incidencia;
    n.Servico.UFPrestacao = "SP";
    n.Tomador.IdentificacaoTomador.CpfCnpj = std::string(" ") + k.documento + " ";
    std::string xml, alertas;
    c.t.nfse.Provider()->GerarXml(n, xml, alertas);
    EXPECT_TRUE(XmlBemFormado(xml).ok) << xml;
    EXPECT_EQ(XPath(xml, "string(/NOTA/LOCAL)"), k.local);
    EXPECT_EQ(XPath(xml, "string(/NOTA/TOMADOR/NATUREZA)"), k.natureza);
    const bool fora = std::string(k.local) == "F";
    EXPECT_EQ(XPath(xml, "count(/NOTA/UFFORA)"), fora ? "1" : "0");
    EXPECT_EQ(XPath(xml, "string(/NOTA/MUNICIPIOFORA)"), fora ? "3550308" : "");
    EXPECT_EQ(alertas.find("MUNICIPIOFORA") != std::string::npos, fora) << alertas;
    EXPECT_EQ(XPath(xml, "string(/NOTA/DATAEMISSAO)"), "14/03/2024");
    EXPECT_EQ(XPath(xml, "string(/NOTA/HORAEMISSAO)"), "10:30:00");
  }
  TNFSe n = NotaSmart4();
  for (int i = 0; i < 9; ++i) n.Servico.ItemServico.New().ValorUnitario = 1;
  std::string xml, alertas;
  c.t.nfse.Provider()->GerarXml(n, xml, alertas);
  EXPECT_EQ(XPath(xml, "count(/NOTA/SERVICOS/SERVICO)"), "11");
  EXPECT_NE(alertas.find("Máximo 10"), std::string::npos) << alertas;
}

// The lot escaped ("&" first) in Webxml with operation 1, the MD5 of the password as md5sum
// gives it, the digest blanked in every saved copy; a bare Mensagem is the protocol.
TEST(Smart4, EmissaoNoPeer) {
  TCenarioSmart4 c;
  c.t.nfse.Configuracoes().Geral().SetSalvar(true);
  c.t.nfse.Configuracoes().WebServices().SetSalvar(true);
  TNFSe n = NotaSmart4();
  n.Servico.Discriminacao = "Peças & serviços";
  c.t.nfse.NotasFiscais().New().NFSe() = n;
  c.peer.Responder(RespostaSmart4(" 998877 "));
  c.t.nfse.Emitir("7", meLoteSincrono, false);
  const TNFSeEmiteResponse& r = c.t.nfse.WebService().Emite;
  ASSERT_EQ(r.Erros.Count(), 0) << ErrosDe(r);
  EXPECT_TRUE(r.Sucesso);
  EXPECT_EQ(r.Protocolo, "998877");

  const qvtest::TPeerRequest q = c.peer.Ultimo();
  EXPECT_EQ(q.Header("SOAPAction"), "");
  EXPECT_TRUE(XmlBemFormado(q.Body).ok) << q.Body;
  ConferirFixture("smart4-executerequest.xml", q.Body, kGoldensProvedores);
  EXPECT_NE(q.Body.find("<nfse:Operacao>1</nfse:Operacao><nfse:Usuario>usuario</nfse:Usuario>"),
            std::string::npos);
  const TResultado md5 = Executar("printf '%s' '" + std::string(kSenhaWS) + "' | md5sum");
  ASSERT_TRUE(md5.ok) << md5.saida;
  EXPECT_NE(q.Body.find("<nfse:Senha>" + md5.saida.substr(0, 32) + "</nfse:Senha>"),
            std::string::npos)
      << q.Body;
  const std::string doc = PayloadEscapado(q.Body, "nfse:Webxml");
  EXPECT_TRUE(XmlBemFormado(doc).ok) << doc;
  EXPECT_EQ(doc.rfind("<NFSE><IDENTIFICACAO><MESCOMP>03</MESCOMP><ANOCOMP>2024</ANOCOMP>"
                      "<INSCRICAO>1234567</INSCRICAO><VERSAO>1.00</VERSAO></IDENTIFICACAO>"
                      "<NOTAS><NOTA><RPS>15</RPS>",
                      0),
            0u)
      << doc;
  EXPECT_NE(doc.find("<OBSERVACAO>Pecas &amp; servicos</OBSERVACAO>"), std::string::npos) << doc;

  int salvos = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(c.t.pasta.File("salvar"))) {
    if (!e.is_regular_file()) continue;
    const std::string texto = qvtest::ReadFile(e.path().string());
    if (texto.find("nfse:Senha") == std::string::npos) continue;
    ++salvos;
    EXPECT_EQ(texto.find(md5.saida.substr(0, 32)), std::string::npos) << e.path();
  }
  EXPECT_GT(salvos, 0);

  c.peer.Responder(RespostaSmart4(
      "<NFSE><INCONSISTENCIA><ERRO>Aliquota invalida</ERRO></INCONSISTENCIA>"
      "<INCONSISTENCIA><ERRO>Tomador sem CEP</ERRO></INCONSISTENCIA></NFSE>"));
  c.t.nfse.Emitir("8", meLoteSincrono, false);
  const TNFSeEmiteResponse& s = c.t.nfse.WebService().Emite;
  ASSERT_EQ(s.Erros.Count(), 2) << ErrosDe(s);
  EXPECT_EQ(s.Erros.Items(1).Descricao, "Tomador sem CEP");
  EXPECT_FALSE(s.Sucesso);
}

// Two NOTA of a batch query become two saved notes; none is X203; refusals before sending.
TEST(Smart4, ConsultasDeLoteEPorRps) {
  TCenarioSmart4 c;
  c.t.nfse.ConsultarLoteRps("", "");
  EXPECT_EQ(CodigosDe(c.t.nfse.WebService().ConsultaLoteRps.Erros),
            std::vector<std::string>{"X111"});
  c.t.nfse.ConsultarNFSePorRps("", "", "", "", "", "7");
  EXPECT_EQ(CodigosDe(c.t.nfse.WebService().ConsultaNFSeporRps.Erros),
            std::vector<std::string>{"X108"});
  EXPECT_TRUE(c.peer.Pedidos().empty());

  c.peer.Responder(RespostaSmart4("<NFSE>" + NotaRetornadaSmart4("501") +
                                  NotaRetornadaSmart4("502") + "</NFSE>"));
  c.t.nfse.ConsultarLoteRps("", "7");
  const TNFSeConsultaLoteRpsResponse& r = c.t.nfse.WebService().ConsultaLoteRps;
  ASSERT_EQ(r.Erros.Count(), 0) << ErrosDe(r);
  EXPECT_TRUE(r.Sucesso);
  ASSERT_EQ(c.t.nfse.NotasFiscais().Count(), 2);
  const TNFSe& n = c.Nota(0);
  EXPECT_EQ(n.Numero, "501");
  EXPECT_EQ(n.CodigoVerificacao, "CV501");
  EXPECT_EQ(n.Link, "https://s4.exemplo.invalid/n?a=1&b=2");
  EXPECT_EQ(n.Competencia, rtl::EncodeDate(2024, 3, 1));
  EXPECT_EQ(n.DataEmissao, rtl::EncodeDateTime(2024, 3, 14, 10, 30, 0, 0));
  EXPECT_EQ(n.Tomador.Endereco.Endereco, "Av Paulista");
  EXPECT_DOUBLE_EQ(n.Servico.Valores.OutrasRetencoes, 3);
  EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorLiquidoNfse, 285);
  ASSERT_EQ(n.Servico.ItemServico.Count(), 1);
  EXPECT_DOUBLE_EQ(n.Servico.ItemServico.Items(0).ValorTotal, 300);
  EXPECT_EQ(c.Nota(1).Numero, "502");
  int salvas = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(c.t.pasta.File("notas")))
    salvas += e.is_regular_file();
  EXPECT_EQ(salvas, 2);
  const qvtest::TPeerRequest q = c.peer.Ultimo();
  EXPECT_NE(q.Body.find("<nfse:Operacao>3</nfse:Operacao>"), std::string::npos);
  EXPECT_EQ(PayloadEscapado(q.Body, "nfse:Webxml"),
            "<NFSE><IDENTIFICACAO><INSCRICAO>1234567</INSCRICAO><LOTE>7</LOTE></IDENTIFICACAO>"
            "</NFSE>");

  c.peer.Responder(RespostaSmart4("<NFSE/>"));
  c.t.nfse.ConsultarNFSePorRps("15", "", "", "", "", "7");
  EXPECT_EQ(CodigosDe(c.t.nfse.WebService().ConsultaNFSeporRps.Erros),
            std::vector<std::string>{"X203"});
  EXPECT_EQ(PayloadEscapado(c.peer.Ultimo().Body, "nfse:Webxml"),
            "<NFSE><IDENTIFICACAO><INSCRICAO>1234567</INSCRICAO><LOTE>7</LOTE><RPS>15</RPS>"
            "</IDENTIFICACAO></NFSE>");
}

// Cancellation: refusals, operation 2, no inconsistency is success, two give two errors.
TEST(Smart4, Cancelamento) {
  TCenarioSmart4 c;
  TInfCancelamento i;
  c.t.nfse.CancelarNFSe(i);
  EXPECT_EQ(CodigosDe(c.t.nfse.WebService().CancelaNFSe.Erros), std::vector<std::string>{"X102"});
  i.NumeroRps = 15;
  c.t.nfse.CancelarNFSe(i);
  EXPECT_EQ(CodigosDe(c.t.nfse.WebService().CancelaNFSe.Erros), std::vector<std::string>{"X111"});
  EXPECT_TRUE(c.peer.Pedidos().empty());

  i.NumeroLote = "7";
  c.peer.Responder({RespostaSmart4("Cancelada"),
                    RespostaSmart4("<NFSE><INCONSISTENCIA><ERRO>A</ERRO>"
                                   "</INCONSISTENCIA><INCONSISTENCIA><ERRO>B</ERRO>"
                                   "</INCONSISTENCIA></NFSE>")});
  c.t.nfse.CancelarNFSe(i);
  EXPECT_EQ(c.t.nfse.WebService().CancelaNFSe.Erros.Count(), 0);
  EXPECT_TRUE(c.t.nfse.WebService().CancelaNFSe.Sucesso);
  const qvtest::TPeerRequest q = c.peer.Ultimo();
  EXPECT_NE(q.Body.find("<nfse:Operacao>2</nfse:Operacao>"), std::string::npos);
  EXPECT_TRUE(XmlBemFormado(q.Body).ok) << q.Body;
  c.t.nfse.CancelarNFSe(i);
  const TNFSeCancelaNFSeResponse& s = c.t.nfse.WebService().CancelaNFSe;
  ASSERT_EQ(s.Erros.Count(), 2);
  EXPECT_EQ(s.Erros.Items(0).Descricao, "A");
  EXPECT_EQ(s.Erros.Items(1).Descricao, "B");
}

// Without the service namespace nothing is sent.
TEST(Smart4, SemNameSpaceNadaEEnviado) {
  TCenarioSoap c("Smart4", "1.00", "", "", qvtest::TPeerTls::OptionalClientCert);
  c.t.nfse.ConsultarLoteRps("", "7");
  const TNFSeConsultaLoteRpsResponse& r = c.t.nfse.WebService().ConsultaLoteRps;
  ASSERT_EQ(r.Erros.Count(), 1);
  EXPECT_NE(r.Erros.Items(0).Descricao.find("ProNameSpace"), std::string::npos) << ErrosDe(r);
  EXPECT_TRUE(c.peer.Pedidos().empty());
}

}  // namespace
}  // namespace nfse::teste
