#include "fiscal/nfse/provider/nfsex_web_service.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/tests/nfsex_pipeline_teste.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"

namespace nfse::teste {
namespace {

// A component whose exchanges are answered by OnTransmit with `resposta`, recording what went.
struct TCenarioLocal : TCenarioPipeline {
  TCenarioLocal() {
    Municipio("https://municipio.exemplo/ws");
    nfse.SetOnTransmit([this](const std::string& dados, const std::string&, const std::string&,
                              const std::string&, std::string& r, int& http, int& interno) {
      enviados.push_back(dados);
      r = resposta;
      http = 200;
      interno = erroInterno;
    });
  }
  std::string resposta;
  int erroInterno = 0;
  std::vector<std::string> enviados;
};

std::string ErroWebService(const std::function<void()>& f) {
  try {
    f();
  } catch (const rtl::Exception& e) {
    return e.Message;
  }
  return "(nenhum erro)";
}

std::string EnvelopeWebService(const std::string& corpo) {
  return "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>" + corpo +
         "</s:Body></s:Envelope>";
}

// The part of an answer handed back, and the SOAP faults raised, by the tag path.
TEST(ClienteNFSe, ExtracaoDoRetorno) {
  struct Caso {
    const char* nome;
    std::string resposta;
    TListaTextos tags;
    std::string esperado;  // or the error's message
  };
  const Caso casos[] = {
      {"caminho encontrado", EnvelopeWebService("<R><A><B>1</B></A></R>"), {"A", "B"}, "<B>1</B>"},
      {"só a primeira tag sob a raiz", EnvelopeWebService("<R><A><C>3</C></A></R>"), {"A", "B"},
       "<A><C>3</C></A>"},
      {"nenhuma tag: a raiz", EnvelopeWebService("<R><X>4</X></R>"), {"A"}, "<R><X>4</X></R>"},
      {"raiz a inteira", EnvelopeWebService("<a><b>2</b></a>"), {"b"}, "<a><b>2</b></a>"},
      {"texto puro", "OK 123", {"A"}, "OK 123"},
      {"sem tags: sem análise", EnvelopeWebService("<nao-fecha>"), {}, "<nao-fecha>"},
      {"falha SOAP 1.1",
       EnvelopeWebService("<s:Fault><faultcode>s:Server</faultcode><faultstring>Falhou</faultstring>"
                "</s:Fault>"),
       {"A"},
       "s:Server - Falhou"},
      {"falha só com faultstring", EnvelopeWebService("<s:Fault><faultstring>Sem código</faultstring></s:Fault>"),
       {"A"}, "999 - Sem código"},
      {"falha SOAP 1.2",
       "<e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\"><e:Body><e:Fault>"
       "<e:Code><e:Value>e:Receiver</e:Value></e:Code><e:Reason><e:Text>Caiu</e:Text></e:Reason>"
       "<e:Detail>d</e:Detail></e:Fault></e:Body></e:Envelope>",
       {"A"},
       "e:Receiver - Caiu - d"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TCenarioLocal t;
    t.resposta = c.resposta;
    TRUViNFSeXWebserviceSoap11 cliente(t.nfse, tmRecepcionar, "https://m/ws");
    std::string obtido;
    const std::string erro = ErroWebService([&] { obtido = cliente.Executar("a", "<m/>", c.tags, {}); });
    EXPECT_EQ(erro == "(nenhum erro)" ? obtido : erro, c.esperado);
    EXPECT_EQ(cliente.Retorno(), c.resposta);
  }
}

// OnTransmit's failure code and OnTransmitError's answers.
TEST(ClienteNFSe, EventosDeTransmissao) {
  TCenarioLocal t;
  t.erroInterno = 5;
  TRUViNFSeXWebserviceSoap11 cliente(t.nfse, tmRecepcionar, "https://m/ws");
  EXPECT_EQ(ErroWebService([&] { cliente.Executar("a", "<m/>", {"A"}, {}); }), "Erro ao Transmitir");

  // Marked handled: Executar goes on with what came back.
  int chamadas = 0;
  t.nfse.SetOnTransmitError([&](int, int interno, const std::string& url, const std::string& dados,
                                const std::string& acao, bool&, bool& tratado) {
    ++chamadas;
    EXPECT_EQ(interno, 5);
    EXPECT_EQ(url, "https://m/ws");
    EXPECT_EQ(acao, "a");
    EXPECT_NE(dados.find("<m/>"), std::string::npos);
    tratado = true;
  });
  t.resposta = "";
  EXPECT_EQ(cliente.Executar("a", "<m/>", {"A"}, {}), "");
  EXPECT_EQ(chamadas, 1);
}

TEST(ClienteNFSe, EnderecoBaseEHtml) {
  TCenarioLocal t;
  const std::pair<std::string, std::string> bases[] = {
      {"https://h.exemplo:8443/ws/nfse?wsdl", "https://h.exemplo:8443/"},
      {"https://h.exemplo", "https://h.exemplo"},
      {"", ""}};
  for (const auto& [url, base] : bases)
    EXPECT_EQ(TRUViNFSeXWebserviceSoap11(t.nfse, tmRecepcionar, url).BaseURL(), base) << url;
  EXPECT_EQ(TRUViNFSeXWebservice::ExtrairHtmlRetorno(
                "<x><codigo_html>&lt;b&gt;&quot;a&quot;&lt;/b&gt;</codigo_html></x>"),
            "<codigo_html><b>\"a\"</b></codigo_html>");
  EXPECT_EQ(TRUViNFSeXWebservice::ExtrairHtmlRetorno("<x/>"), "");
  EXPECT_EQ(ErroWebService([&] {
              TRUViNFSeXWebserviceSoap11(t.nfse, tmRecepcionar, "u").ConsultarSeqRps("", "");
            }),
            "Serviço Consultar Sequencial RPS não implementado para este provedor.");
}

// Credentials blanked where they stand, and nothing else.
TEST(ClienteNFSe, CopiasSemCredenciais) {
  const std::pair<std::string, std::string> casos[] = {
      {"<a><Senha>x1</Senha><Usuario>u</Usuario></a>", "<a><Senha></Senha><Usuario>u</Usuario></a>"},
      {"<ns1:senha attr=\"1\">x</ns1:senha><password>p</password><FraseSecreta>f</FraseSecreta>"
       "<Token>t</Token><Senha/>",
       "<ns1:senha attr=\"1\"></ns1:senha><password></password><FraseSecreta></FraseSecreta>"
       "<Token></Token><Senha/>"},
      {"<SenhaNova>fica</SenhaNova><Numero>x1</Numero>", "<SenhaNova>fica</SenhaNova><Numero>x1</Numero>"},
      {"{\"xml\": \"<a/>\", \"usuario\": \"u\", \"senha\": \"s\\\"x\"}",
       "{\"xml\": \"<a/>\", \"usuario\": \"u\", \"senha\": \"\"}"},
      {"--b\r\nContent-Disposition: form-data; name=\"senha\"\r\n\r\nsegredo\r\n--b--\r\n",
       "--b\r\nContent-Disposition: form-data; name=\"senha\"\r\n\r\n\r\n--b--\r\n"},
  };
  for (const auto& [entrada, saida] : casos) EXPECT_EQ(OcultarCredenciais(entrada), saida);
  // A provider's own names, also inside a message carried escaped.
  EXPECT_EQ(OcultarCredenciais("<a><Key>k</Key><Auth>x</Auth><KeyId>1</KeyId></a>&lt;m&gt;"
                               "&lt;Key&gt;k&lt;/Key&gt;&lt;Token&gt;t&lt;/Token&gt;&lt;/m&gt;",
                               {"Key", "Auth"}),
            "<a><Key></Key><Auth></Auth><KeyId>1</KeyId></a>&lt;m&gt;&lt;Key&gt;&lt;/Key&gt;"
            "&lt;Token&gt;&lt;/Token&gt;&lt;/m&gt;");
}

TEST(ClienteNFSe, TextosJson) {
  EXPECT_EQ(EscaparJson("a\"b\\s\\n\tc\x01"), "a\\\"b\\\\s\\\\n\\tc\\u0001");
  EXPECT_EQ(EscaparJson("Serviço"), "Serviço");
}

// ---- Pipeline without a network --------------------------------------------------------------

// A step that raises leaves the component idle and the response unsuccessful; an answer that
// cannot be read is an X999 item.
TEST(PipelineLocal, ErrosDosPassos) {
  TCenarioLocal t;
  EXPECT_EQ(ErroWebService([&] { t.nfse.ConsultarSituacao("1"); }),
            "Serviço Consulta Situação não implementado para este provedor.");
  EXPECT_EQ(t.nfse.Status(), stNFSeIdle);
  EXPECT_FALSE(t.nfse.WebService().ConsultaSituacao.Sucesso);

  t.Provedor().ConfigSchemas().Validar = false;
  t.Provedor().ConfigAssinar().LoteRps = false;
  t.Notas(1);
  t.resposta = EnvelopeWebService("resposta sem tags");
  t.nfse.Emitir("1", meLoteAssincrono, false);
  const TNFSeEmiteResponse& r = t.nfse.WebService().Emite;
  ASSERT_EQ(r.Erros.Count(), 1);
  EXPECT_EQ(r.Erros.Items(0).Codigo, "X999");
  EXPECT_EQ(r.Erros.Items(0).Descricao.rfind("Erro ao tratar o retorno: ", 0), 0u);
  EXPECT_FALSE(r.Sucesso);
  EXPECT_EQ(t.nfse.Status(), stNFSeIdle);
}

// The own-layout batch: minimum count by mode, namespaces and prefixes, version attribute.
TEST(PipelineLocal, PreparacaoDoLote) {
  TCenarioLocal t;
  t.resposta = EnvelopeWebService("<R><EnviarLoteRpsResposta/></R>");
  TProvedorTeste& p = t.Provedor();
  p.ConfigSchemas().Validar = false;
  p.ConfigAssinar().LoteRps = false;
  p.ConfigGeral().NumMinRpsEnviar = 2;
  t.Notas(1);
  t.nfse.Emitir("7", meLoteAssincrono, false);
  ASSERT_EQ(t.nfse.WebService().Emite.Erros.Count(), 1);
  EXPECT_EQ(t.nfse.WebService().Emite.Erros.Items(0).Descricao,
            "Conjunto de RPS transmitidos (mínimo de 2 RPS). Quantidade atual: 1");
  EXPECT_TRUE(t.enviados.empty());

  p.ConfigGeral().ServicosDisponibilizados.EnviarUnitario = true;
  p.ConfigMsgDados().GerarNFSe.DocElemento = "GerarNfseEnvio";
  t.nfse.Emitir("7", meUnitario, false);
  EXPECT_EQ(t.nfse.WebService().Emite.Erros.Count(), 1);  // GerarNFSe of the client refuses
  EXPECT_EQ(p.UltimosParams.TagEnvio, "GerarNfseEnvio");

  p.ConfigGeral().NumMinRpsEnviar = 1;
  p.ConfigMsgDados().Prefixo = "ns1";
  p.ConfigMsgDados().PrefixoTS = "tc";
  t.nfse.NotasFiscais().Items(0).NFSe().NumeroLote = "99";
  t.nfse.Emitir("7", meLoteAssincrono, false);
  const TNFSeParamsResponse& params = p.UltimosParams;
  EXPECT_EQ(params.NameSpace, std::string(" xmlns:ns1=\"") + kNsAbrasf + "\"");
  EXPECT_EQ(params.Prefixo, "ns1:");
  EXPECT_EQ(params.Prefixo2, "tc:");
  EXPECT_EQ(params.Versao, " versao=\"2.02\"");
  EXPECT_EQ(params.IdAttr, " Id=\"Lote_7\"");
  // The ABRASF 2 declaration holds an inner <Rps>, so the batch keeps the bare name.
  EXPECT_EQ(params.Xml.rfind("<Rps><InfDeclaracaoPrestacaoServico", 0), 0u);
  EXPECT_EQ(t.nfse.NotasFiscais().Items(0).NFSe().NumeroLote, "99");
  EXPECT_EQ(t.enviados.size(), 1u);
}

// The query by verification code is refused before anything is sent; the substitution takes
// its cancellation request from the cancellation steps, and stops on their errors.
TEST(PipelineLocal, ConsultaPorCodigoESubstituicao) {
  TCenarioLocal t;
  TInfConsultaNFSe i;
  i.tpConsulta = tcPorCodigoVerificacao;
  t.nfse.ConsultarNFSeGenerico(i);
  ASSERT_EQ(t.nfse.WebService().ConsultaNFSe.Erros.Count(), 1);
  EXPECT_EQ(t.nfse.WebService().ConsultaNFSe.Erros.Items(0).Codigo, "X001");
  EXPECT_TRUE(t.enviados.empty());

  TInfCancelamento c;
  c.NumeroNFSe = "55";
  c.CodCancelamento = "1";
  t.Notas(1);
  t.nfse.SubstituirNFSe(c);  // no reason: the cancellation's X110
  const TNFSeSubstituiNFSeResponse& s = t.nfse.WebService().SubstituiNFSe;
  ASSERT_EQ(s.Erros.Count(), 1);
  EXPECT_EQ(s.Erros.Items(0).Codigo, "X110");
  EXPECT_EQ(t.nfse.Status(), stNFSeIdle);

  c.MotCancelamento = "Erro";
  EXPECT_EQ(ErroWebService([&] { t.nfse.SubstituirNFSe(c); }),
            "Serviço Gerar MSG Dados Substitui NFSe não implementado para este provedor.");
  EXPECT_EQ(s.PedCanc,
            "<Pedido><InfPedidoCancelamento><IdentificacaoNfse><Numero>55</Numero>"
            "</IdentificacaoNfse><CodigoCancelamento>1</CodigoCancelamento>"
            "</InfPedidoCancelamento></Pedido>");
  EXPECT_EQ(t.nfse.Status(), stNFSeIdle);

  t.Notas(1);
  t.nfse.SubstituirNFSe(c);
  ASSERT_EQ(s.Erros.Count(), 1);
  EXPECT_EQ(s.Erros.Items(0).Descricao,
            "Conjunto de RPS transmitidos (máximo de 1 RPS) excedido. Quantidade atual: 2");
  EXPECT_TRUE(t.enviados.empty());
}

// ---- Helpers ---------------------------------------------------------------------------------

TEST(AuxiliaresNFSe, IdentificadoresETags) {
  TCenarioLocal t;
  TProvedorTeste& p = t.Provedor();
  EXPECT_EQ(p.MontarIdLote("15"), " Id=\"Lote_15\"");
  EXPECT_EQ(p.MontarIdCancelamento("1", "2", "3"), " Id=\"Canc_123\"");
  p.ConfigAssinar().IdSignatureValue = "Ass_";
  EXPECT_EQ(p.MontarIdAssinatura("<L><X Id=\"Lote_1\"/></L>", "X", "Id"), " Id=\"Ass_Lote_1\"");
  p.ConfigGeral().Identificador.clear();
  EXPECT_EQ(p.MontarIdLote("15"), "");
  const std::pair<std::string, std::string> docs[] = {
      {"11.222.333/0001-81", "<nfse:Cnpj>11222333000181</nfse:Cnpj>"},
      {"390.533.447-05", "<nfse:Cpf>39053344705</nfse:Cpf>"},
      {"1234567890123", "<nfse:Cpf>1234567890123</nfse:Cpf>"},
      {"-./", ""}};
  for (const auto& [doc, tag] : docs) EXPECT_EQ(p.MontarTagCpfCnpj(doc, "nfse:"), tag) << doc;
  EXPECT_EQ(p.MontarTagInscricaoMunicipal("12&3", ""), "<InscricaoMunicipal>12&amp;3</InscricaoMunicipal>");
  EXPECT_EQ(p.MontarTagInscricaoMunicipal("", "tc:"), "");
  p.ConfigWebServices().VersaoAtrib = "2";
  EXPECT_EQ(p.MontarCabecalho("urn:x"),
            "<cabecalho versao=\"2\" xmlns=\"urn:x\"><versaoDados>2.02</versaoDados></cabecalho>");
  EXPECT_EQ(p.PrepararRpsParaLote("<Rps xmlns=\"urn:r\"><A/></Rps>"), "<Rps><A/></Rps>");
  p.ConfigMsgDados().PrefixoTS = "tc";
  EXPECT_EQ(p.PrepararRpsParaLote("<tc:Rps xmlns:tc=\"urn:r\"><tc:A/></tc:Rps>"),
            "<tc:Rps><tc:A/></tc:Rps>");
  EXPECT_EQ(p.SubstituirQuebraDeLinha("   ", ""), "   ");
  EXPECT_EQ(p.SubstituirQuebraDeLinha("a\r\nb\rc\nd", ";"), "a;b;c;d");
  EXPECT_EQ(p.ConfigGeral().Layout, loProprio);
  EXPECT_TRUE(p.SuportaVersao(ve100));
  EXPECT_EQ(NomeArquivoSeguro("../ev/1 2-a_b"), "ev12-a_b");
}

TEST(AuxiliaresNFSe, ArquivosDeNotasEPdf) {
  TCenarioLocal t;
  t.nfse.Configuracoes().Arquivos().SetSalvar(false);
  TNotaFiscal& nota = t.nfse.NotasFiscais().New();
  nota.NFSe().Numero = "77";
  t.Provedor().SalvarArquivoNFSe(nota);
  EXPECT_TRUE(nota.Confirmada);
  EXPECT_NE(nota.NomeArq.find("-nfse.xml"), std::string::npos);
  EXPECT_FALSE(rtl::FileExists(nota.NomeArq));
  t.Provedor().SalvarPDFNFSe("../77", "%PDF-1.4");
  EXPECT_EQ(qvtest::ReadFile(rtl::ExtractFilePath(nota.NomeArq) + "77-nfse.pdf"), "%PDF-1.4");
}

// ---- Request data from INI -------------------------------------------------------------------

TEST(DadosDoPedido, LerFromIni) {
  TInfCancelamento c;
  ASSERT_TRUE(c.LerFromIni("[CancelarNFSe]\nNumeroNFSe=10\nValorNFSe=1.234,56\nDataEmissaoNFSe=31/02/2024\n"));
  EXPECT_EQ(c.NumeroNFSe, "10");
  EXPECT_DOUBLE_EQ(c.ValorNFSe, 1234.56);
  EXPECT_EQ(c.DataEmissaoNFSe, 0);
  c.LerFromIni("[CancelarNFSe]\nValorNFSe=abc\n");
  EXPECT_EQ(c.ValorNFSe, 0);
  EXPECT_EQ(c.NumeroNFSe, "");

  TInfEvento e;
  const std::pair<std::string, TtpEvento> eventos[] = {
      {"101103", teAnaliseParaCancelamento}, {"e101103", teAnaliseParaCancelamento},
      {"xyz", teCancelamento}, {"e305103", teDesbloqueioPorOficio}};
  for (const auto& [texto, tipo] : eventos) {
    e.LerFromIni("[Evento]\ntpEvento=" + texto + "\nxMotivo=Erro\\x41\n");
    EXPECT_EQ(e.pedRegEvento.tpEvento, tipo) << texto;
    EXPECT_EQ(e.pedRegEvento.xMotivo, "ErroA");
  }

  TInfConsultaNFSe q;
  q.LerFromIni("[ConsultarNFSe]\ntpConsulta=9\nDataInicial=01-03.2024\ntpRetorno=pdf\n");
  EXPECT_EQ(q.tpConsulta, tcPorNumero);
  EXPECT_EQ(q.DataInicial, rtl::EncodeDate(2024, 3, 1));
  EXPECT_EQ(q.tpRetorno, trPDF);
  EXPECT_EQ(q.Pagina, 1);
  EXPECT_NE(ErroWebService([&] { q.LerFromIni("[ConsultarNFSe]\nDataInicial=31/02/2024\n"); }), "(nenhum erro)");

  TInfConsultaLinkNFSe l;
  l.LerFromIni("[ConsultarLinkNFSe]\nNumeroRps=5\n");
  EXPECT_EQ(l.NumeroRps, 5);
  EXPECT_EQ(l.Pagina, 0);

  EXPECT_EQ(ErroWebService([&] { c.LerFromIni("/nao/existe.ini"); }),
            "Arquivo: /nao/existe.ini não encontrado.");
  for (const std::string& invalido :
       std::vector<std::string>{"", "<a>b</a>", "{ x }", std::string(300, 'a')})
    EXPECT_EQ(ErroWebService([&] { c.LerFromIni(invalido); }), "String INI informada não é válida.");
}

// The services INI carried inside the program answers when no file replaces it.
TEST(ServicosINI, RecursoCarregado) {
  TRUViNFSeX nfse;
  nfse.Configuracoes().Arquivos().SetIniServicos("/nao/existe/RUViNFSeXServicos.ini");
  nfse.Configuracoes().WebServices().LerParams();
  const std::string texto = nfse.Configuracoes().WebServices().Params().Text();
  EXPECT_NE(texto.find("[PadraoNacional]"), std::string::npos);
  EXPECT_NE(texto.find("Versao=1.00"), std::string::npos);
}

// "*" in a municipality's parameters keeps the national endpoints out; the schema folder of a
// provider and version.
TEST(ServicosINI, AsteriscoEPastaDosSchemas) {
  const std::string nacional =
      "[PadraoNacional]\r\nProConsultarDFe=https://adn.exemplo/dfe\r\n"
      "HomConsultarDFe=https://hom.adn.exemplo/dfe\r\n"
      "[ISSNet]\r\nParams=ServicosPadraoNacional:ConsultarDFe\r\n"
      "[5208707]\r\nNome=Goiania\r\nUF=GO\r\nProvedor=ISSNet\r\nVersao=2.04\r\n"
      "ProRecepcionar=https://issnet.exemplo/ws\r\nHomRecepcionar=https://hom.issnet.exemplo/ws\r\n";
  struct Caso {
    const char* params;
    const char* dfe;
  };
  const Caso casos[] = {{"", "https://hom.adn.exemplo/dfe"},
                        {"Params=*\r\n", "https://hom.issnet.exemplo/ws"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.params);
    TCenarioPipeline t;
    t.nfse.Provedores().Registrar("TRUViNFSeProviderISSNet204",
                                  TRUViNFSeXProvider::Criar<TProvedorTeste>);
    t.ServicosIni(nacional + c.params, 5208707);
    TRUViNFSeXProvider& p = *dynamic_cast<TRUViNFSeXProvider*>(t.nfse.Provider());
    EXPECT_EQ(p.ObterURLServico(tmConsultarDFe), c.dfe);
    EXPECT_EQ(p.ConfigGeral().Params.ValorParametro("ServicosPadraoNacional"), "ConsultarDFe");
    const std::string pasta = p.GetSchemaPath();
    EXPECT_EQ(pasta.substr(pasta.size() - 12), "ISSNet/2.04/");
  }
}

}  // namespace
}  // namespace nfse::teste
