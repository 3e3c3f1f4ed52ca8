// NFSeBrasil on the local peer: each service goes out as its reviewed golden (the batch without
// any namespace, LoteRps carrying codMunicipio, versao and Id in that order; the test send
// escaped with its "xs" prefix; the issuer's data escaped, its hash blanked in saved copies);
// the RespostaLoteRps answers filed (erros, avisos, status, protocolo, notas), a plain text
// where the answer belongs a refusal; the issued NFS-e read with its day-first dates and
// Brazilian amounts; the RPS written in the system's shape and read back whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <typeindex>

#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/tests/nfsex_abrasf_teste.h"
#include "fiscal/nfse/providers/nfsebrasil_abrasf.h"
#include "fiscal/nfse/providers/tests/membros_teste.h"
#include "fiscal/nfse/xml/tests/nfsex_xml_teste.h"
#include "platform/rtl/datetime.h"

namespace nfse::teste {
namespace {

constexpr const char* kNsProducaoNFSeBrasil = "https://prod.exemplo.invalid/nfse/rps/xsd/rps.xsd";
constexpr const char* kNsHomologacaoNFSeBrasil = "https://hom.exemplo.invalid/nfse/rps/xsd/rps.xsd";

struct TCenarioNFSeBrasil {
  explicit TCenarioNFSeBrasil(const std::string& versao = "1.00") {
    const std::string url = peer.Url();
    t.ServicosIni("[NFSeBrasil]\r\nProXMLNameSpace=" + std::string(kNsProducaoNFSeBrasil) +
                      "\r\nHomXMLNameSpace=" + kNsHomologacaoNFSeBrasil +
                      "\r\n[3106200]\r\nNome=Belo Horizonte\r\nUF=MG\r\nProvedor=NFSeBrasil"
                      "\r\nVersao=" + versao + "\r\nProRecepcionar=" + url +
                      "\r\nHomRecepcionar=" + url + "\r\n",
                  3106200);
    TConfiguracoesNFSe& c = t.nfse.Configuracoes();
    c.Geral().SetConsultaAposCancelar(false);
    c.Geral().SetConsultaLoteAposEnvio(false);
    c.Geral().Emitente().WSChaveAcesso = "HASH&<X>";
  }
  // `resposta` escaped inside the operation's return, as the system sends it.
  void Retorno(const std::string& operacao, const std::string& resposta) {
    peer.Responder(Envelope("<ns1:" + operacao + "Response xmlns:ns1=\"urn:loterpswsdl\"><return>" +
                            EscaparValorXml(resposta) + "</return></ns1:" + operacao +
                            "Response>"));
  }
  std::string Rps(TNFSe n) {
    std::string xml, alertas;
    t.nfse.Provider()->GerarXml(n, xml, alertas);
    return xml;
  }

  TPeerABRASF peer;
  TCenarioPipeline t;
};

// An issued NFS-e as the system returns it: dates day first, amounts in the Brazilian notation.
std::string CompNfseNFSeBrasil(const std::string& numero, const std::string& competencia) {
  return "<CompNfse><Nfse><InfNfse Id=\"nf" + numero + "\"><Numero>" + numero +
         "</Numero><CodigoVerificacao>AB-12</CodigoVerificacao><DataEmissao>14/03/2024"
         "</DataEmissao><NumeroRps>1</NumeroRps><DataEmissaoRps>13/03/2024</DataEmissaoRps>"
         "<NaturezaOperacao>1</NaturezaOperacao><OptanteSimplesNacional>2"
         "</OptanteSimplesNacional>" + competencia + "<OutrasInformacoes>Lida antes"
         "</OutrasInformacoes><Servico><Valores><ValorServicos>R$ 1.250,75</ValorServicos>"
         "<ValorPIS>8,13</ValorPIS><ISSRetido>2</ISSRetido><ValorISS>62,54</ValorISS>"
         "<AliquotaServicos>5,00</AliquotaServicos><ValorLiquidoNFSe>0,00</ValorLiquidoNFSe>"
         "</Valores><ItemListaServico>1401</ItemListaServico><Discriminacao>Reparo"
         "</Discriminacao><Observacoes>Obs do sistema</Observacoes><CodigoMunicipio>3106200"
         "</CodigoMunicipio></Servico><PrestadorServico><IdentificacaoPrestador><CNPJ>"
         "11222333000181</CNPJ><InscricaoMunicipal>1234567</InscricaoMunicipal>"
         "</IdentificacaoPrestador><RazaoSocial>Prestadora &amp; Cia</RazaoSocial>"
         "</PrestadorServico><TomadorServico><IdentificacaoTomador><CpfCnpj>34028316000103"
         "</CpfCnpj></IdentificacaoTomador><RazaoSocial>Cliente</RazaoSocial></TomadorServico>"
         "</InfNfse></Nfse></CompNfse>";
}

std::string RespostaNFSeBrasil(const std::string& dentro) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><RespostaLoteRps>" + dentro +
         "</RespostaLoteRps>";
}

TEST(ProvedorNFSeBrasil, RegistradoEmQualquerVersao) {
  for (const char* versao : {"1.00", "2.04"}) {
    TCenarioNFSeBrasil c(versao);
    ASSERT_NE(c.t.nfse.Provider(), nullptr);
    IRUViNFSeXProvider& p = *c.t.nfse.Provider();
    EXPECT_EQ(std::type_index(typeid(p)), std::type_index(typeid(TRUViNFSeProviderNFSeBrasil)));
  }
}

// Every service as its golden says, each answer filed; the hash in no saved copy.
TEST(ProvedorNFSeBrasil, CadaServicoNoPar) {
  TCenarioNFSeBrasil c;
  c.t.nfse.Configuracoes().Geral().SetSalvar(true);
  c.t.nfse.Configuracoes().WebServices().SetSalvar(true);
  const auto conferir = [&](const std::string& nome, const TNFSeWebserviceResponse& r) {
    SCOPED_TRACE(nome);
    EXPECT_EQ(ErrosDaResposta(r), "");
    EXPECT_TRUE(r.Sucesso);
    const qvtest::TPeerRequest q = c.peer.Ultimo();
    ConferirFixture("nfsebrasil-" + nome + ".xml", PedidoGolden(q));
    EXPECT_TRUE(q.ClientSubject.empty()) << q.ClientSubject;
    const TResultado b = BemFormado(q.Body);
    EXPECT_TRUE(b.ok) << b.saida;
    EXPECT_NE(q.Body.find("<hashValidador xsi:type=\"xsd:string\">hash&amp;&lt;x&gt;"
                          "</hashValidador>"),
              std::string::npos);
  };
  const std::string aceito = RespostaNFSeBrasil(
      "<erros/><avisos><aviso>Aviso um</aviso></avisos><avisos><aviso>Aviso dois</aviso>"
      "</avisos><status>1</status><protocolo>PR-2024-77</protocolo>");

  c.Retorno("importarLoteRPS", aceito);
  const TNFSeWebserviceResponse& lote = RodarMembro(svLote, c.t);
  conferir("lote", lote);
  EXPECT_EQ(lote.ArquivoEnvio.rfind("<EnviarLoteRpsEnvio><LoteRps codMunicipio=\"3106200\" "
                                    "versao=\"1.00\" Id=\"5\"><NumeroLote>5</NumeroLote>",
                                    0),
            0u)
      << lote.ArquivoEnvio;
  EXPECT_EQ(lote.ArquivoEnvio.find("xmlns"), std::string::npos);
  EXPECT_TRUE(BemFormado(lote.ArquivoEnvio).ok);
  EXPECT_EQ(lote.Protocolo, "PR-2024-77");
  EXPECT_EQ(lote.Situacao, "1");
  ASSERT_EQ(lote.Alertas.Count(), 2);
  EXPECT_EQ(lote.Alertas.Items(1).Descricao, "Aviso dois");

  c.Retorno("testarLoteRPS", aceito);
  c.t.nfse.Emitir("5", meTeste, false);
  const TNFSeEmiteResponse& teste = c.t.nfse.WebService().Emite;
  conferir("teste", teste);
  EXPECT_EQ(teste.ArquivoEnvio.rfind("<xs:EnviarLoteRpsEnvio xmlns:xs=\"", 0), 0u)
      << teste.ArquivoEnvio;
  EXPECT_TRUE(BemFormado(teste.ArquivoEnvio).ok) << teste.ArquivoEnvio;

  c.t.nfse.NotasFiscais().Clear();
  c.Retorno("consultarLoteRPS",
            RespostaNFSeBrasil("<status>4</status><notas><nota><xml>" +
                               CompNfseNFSeBrasil("77", "<Competencia>202403</Competencia>") +
                               "</xml></nota></notas>"));
  const TNFSeWebserviceResponse& consulta = RodarMembro(svConsultaLote, c.t);
  conferir("consulta-lote", consulta);
  EXPECT_EQ(consulta.ArquivoEnvio, "P1");
  EXPECT_EQ(consulta.Situacao, "4");
  ASSERT_EQ(c.t.nfse.NotasFiscais().Count(), 1);
  const TNFSe& n = c.t.nfse.NotasFiscais().Items(0).NFSe();
  EXPECT_EQ(n.Numero, "77");
  EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorServicos, 1250.75);
  EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorPis, 8.13);
  EXPECT_DOUBLE_EQ(n.Servico.Valores.Aliquota, 5);
  EXPECT_EQ(n.Servico.Valores.IssRetido, stNormal);
  EXPECT_EQ(n.DataEmissao, rtl::EncodeDate(2024, 3, 14));
  EXPECT_EQ(n.Competencia, rtl::EncodeDate(2024, 3, 1));
  EXPECT_EQ(n.IdentificacaoRps.Serie, "1");
  EXPECT_EQ(n.OutrasInformacoes, "Obs do sistema");
  EXPECT_EQ(n.Prestador.IdentificacaoPrestador.CpfCnpj, "11222333000181");
  EXPECT_EQ(n.Tomador.IdentificacaoTomador.CpfCnpj, "34028316000103");

  c.Retorno("consultarRPS",
            RespostaNFSeBrasil("<status>4</status><protocolo>PR-1</protocolo><notas><nota><xml>" +
                               CompNfseNFSeBrasil("78", "") + "</xml></nota></notas>"));
  const TNFSeWebserviceResponse& rps = RodarMembro(svRps, c.t);
  conferir("rps", rps);
  EXPECT_EQ(rps.NumeroNota, "78");
  EXPECT_EQ(rps.idNota, "nf78");
  EXPECT_EQ(rps.Data, rtl::EncodeDate(2024, 3, 14));
  // Without its competence the note keeps none and is read on.
  const TNFSe* sem = c.t.nfse.NotasFiscais().FindByNFSe("78") != nullptr
                         ? &c.t.nfse.NotasFiscais().FindByNFSe("78")->NFSe()
                         : nullptr;
  ASSERT_NE(sem, nullptr);
  EXPECT_EQ(sem->Competencia, 0);
  EXPECT_EQ(sem->Tomador.RazaoSocial, "Cliente");

  c.Retorno("consultarNFSE", "<ConsultarNfseResposta><ListaNfse>" +
                                 CompNfseNFSeBrasil("79", "<Competencia>202402</Competencia>") +
                                 "</ListaNfse></ConsultarNfseResposta>");
  conferir("nfse", RodarMembro(svNfse, c.t));
  ASSERT_EQ(c.t.nfse.NotasFiscais().Count(), 1);
  EXPECT_EQ(c.t.nfse.NotasFiscais().Items(0).NFSe().Numero, "79");

  c.Retorno("cancelarNFSE", "<ConsultarNfseResposta><Cancelamento><Confirmacao>"
                            "<DataHoraCancelamento>2024-03-15T10:00:00</DataHoraCancelamento>"
                            "</Confirmacao></Cancelamento></ConsultarNfseResposta>");
  const TNFSeWebserviceResponse& canc = RodarMembro(svCancelamento, c.t);
  conferir("cancelamento", canc);
  EXPECT_EQ(canc.ArquivoEnvio, "9");

  int salvos = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(c.t.pasta.File("salvar"))) {
    if (!e.is_regular_file()) continue;
    const std::string texto = qvtest::ReadFile(e.path().string());
    if (texto.find("hashValidador") == std::string::npos) continue;
    ++salvos;
    EXPECT_EQ(texto.find("hash&amp;"), std::string::npos) << e.path() << " sem máscara";
  }
  EXPECT_GT(salvos, 0);
}

// Where the answer belongs, a plain text is the system's refusal; a protocol without digits is
// none.
TEST(ProvedorNFSeBrasil, RespostasSemRespostaLoteRps) {
  TCenarioNFSeBrasil c;
  c.Retorno("importarLoteRPS", "Lote fora do padrao");
  const TNFSeWebserviceResponse& lote = RodarMembro(svLote, c.t);
  EXPECT_EQ(ErrosDaResposta(lote), " Lote fora do padrao\n");
  EXPECT_FALSE(lote.Sucesso);
  EXPECT_EQ(lote.Protocolo, "");

  c.Retorno("importarLoteRPS", RespostaNFSeBrasil("<status>2</status><protocolo>sem numero"
                                                  "</protocolo>"));
  EXPECT_EQ(RodarMembro(svLote, c.t).Protocolo, "");

  c.Retorno("consultarLoteRPS", "Protocolo inexistente");
  EXPECT_EQ(ErrosDaResposta(RodarMembro(svConsultaLote, c.t)),
            " Protocolo inexistente\nX202 Lista de NFSe não encontrada! (ListaNfse)\n");

  c.Retorno("consultarRPS", RespostaNFSeBrasil("<erros><erro>RPS nao encontrado</erro></erros>"
                                               "<notas/>"));
  EXPECT_EQ(ErrosDaResposta(RodarMembro(svRps, c.t)),
            " RPS nao encontrado\nX203 Não foi retornado nenhuma NFSe.\n");

  c.t.nfse.Emitir("5", meLoteSincrono, false);
  EXPECT_EQ(ErrosDaResposta(c.t.nfse.WebService().Emite),
            "X001 Serviço não implementado pelo Provedor.\n");
}

// The RPS in the system's shape: a bare root, CodigoTributacaoMunicipio before CodigoCnae, the
// note's other information as Observacoes, no Contato, no identification of a foreign taker;
// read back and written again unchanged.
TEST(ProvedorNFSeBrasil, RpsIdaEVolta) {
  TCenarioNFSeBrasil c;
  TNFSe n = NotaRps();
  n.OutrasInformacoes = "Pedido 12";
  const std::string rps = c.Rps(n);
  ASSERT_TRUE(BemFormado(rps).ok) << rps;
  EXPECT_EQ(rps.find("xmlns"), std::string::npos) << rps;
  EXPECT_NE(rps.find("<Rps><InfRps Id=\"15\">"), std::string::npos) << rps;
  EXPECT_NE(rps.find("<CodigoTributacaoMunicipio>140100188</CodigoTributacaoMunicipio>"
                     "<CodigoCnae>3314710</CodigoCnae>"),
            std::string::npos)
      << rps;
  EXPECT_NE(rps.find("<Observacoes>Pedido 12</Observacoes>"), std::string::npos);
  EXPECT_NE(rps.find("<Aliquota>5.00</Aliquota><DescontoIncondicionado>"), std::string::npos);
  EXPECT_NE(rps.find("</Endereco><Email>fiscal@cliente.exemplo</Email><Telefone>1130000000"
                     "</Telefone></Tomador>"),
            std::string::npos)
      << rps;
  EXPECT_EQ(rps.find("<Contato>"), std::string::npos);

  TNFSe lida;
  TtpXML tipo{};
  std::string tratado;
  ASSERT_TRUE(c.t.nfse.Provider()->LerXML(rps, lida, tipo, tratado));
  EXPECT_DOUBLE_EQ(lida.Servico.Valores.ValorServicos, 1000);
  EXPECT_EQ(lida.OutrasInformacoes, "Pedido 12");
  EXPECT_EQ(c.Rps(lida), rps);

  n.Tomador.Endereco.UF = "EX";
  EXPECT_EQ(c.Rps(n).find("<IdentificacaoTomador>"), std::string::npos);
}

}  // namespace
}  // namespace nfse::teste
