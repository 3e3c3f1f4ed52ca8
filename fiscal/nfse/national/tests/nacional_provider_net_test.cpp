#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fiscal/nfse/national/tests/nacional_teste.h"
#include "fiscal/nfse/provider/tests/nfsex_golden_teste.h"
#include "platform/rtl/files.h"
#include "tests/peers/tls_peer.h"

namespace nfse::teste {
namespace {

using qvtest::TPeerRequest;
using qvtest::TPeerResponse;
using qvtest::TTlsPeer;

std::vector<std::string> ArquivosNacionalProvider(const std::string& pasta) {
  std::vector<std::string> nomes;
  if (!std::filesystem::exists(pasta)) return nomes;
  for (const auto& e : std::filesystem::recursive_directory_iterator(pasta))
    if (e.is_regular_file()) nomes.push_back(e.path().string());
  return nomes;
}

std::string ArquivoTerminadoEm(const std::string& pasta, const std::string& fim) {
  for (const std::string& a : ArquivosNacionalProvider(pasta))
    if (a.size() >= fim.size() && a.compare(a.size() - fim.size(), fim.size(), fim) == 0) return a;
  return "";
}

TInfEvento EventoNacionalProvider(TtpEvento tipo, const std::string& chave) {
  TInfEvento e;
  e.pedRegEvento.chNFSe = chave;
  e.pedRegEvento.tpEvento = tipo;
  e.pedRegEvento.tpAmb = 2;
  e.pedRegEvento.verAplic = "Quorvantix <1>";
  e.pedRegEvento.dhEvento = rtl::EncodeDateTime(2025, 2, 1, 9, 0, 0, 0);
  e.pedRegEvento.cMotivo = 1;
  e.pedRegEvento.xMotivo = "Erro na emissao & valores";
  e.pedRegEvento.chSubstituta = kChave;
  return e;
}

// The event document the authority returns for a request.
std::string EventoEmitido(const std::string& chave, const std::string& codigo) {
  return "<evento xmlns=\"http://www.sped.fazenda.gov.br/nfse\" versao=\"1.00\"><infEvento "
         "Id=\"EVT" + chave + codigo + "001\"><verAplic>SefinNac</verAplic><ambGer>2</ambGer>"
         "<nSeqEvento>1</nSeqEvento><dhProc>2025-02-01T09:00:05-03:00</dhProc><nDFSe>9</nDFSe>"
         "<pedRegEvento versao=\"1.00\"><infPedReg Id=\"PRE" + chave + codigo + "\"><chNFSe>" +
         chave + "</chNFSe></infPedReg></pedRegEvento></infEvento></evento>";
}

// One emission: the body on the wire decodes to the signed DPS, which the schema and xmlsec1
// accept; the canned NFS-e is loaded into the note and saved as issued.
TEST(NacionalProvedor, EmiteEnviaDpsECarregaNFSe) {
  QV_REQUIRE_SCHEMAS();
  std::string nfse;
  TTlsPeer peer([&](const TPeerRequest&) {
    return Json("{\"tipoAmbiente\":2,\"dataHoraProcessamento\":\"2025-01-15T10:30:05-03:00\","
                "\"idDps\":\"DPS1\",\"chaveAcesso\":\"" + std::string(kChave) +
                "\",\"nfseXmlGZipB64\":\"" + Gzip64(nfse) + "\"}");
  });
  peer.Start();
  TCenarioNacional t(peer.Url("/sefin"));
  t.nfse.Configuracoes().Arquivos().SetSalvar(true);
  TNFSe emitida = NotaNacional("1");
  emitida.Servico.Discriminacao = "Suporte <b>mensal</b>";
  nfse = NFSeEmitida(t, emitida);
  t.Notas(1);
  t.nfse.Emitir("1", meAutomatico, false);

  const TNFSeEmiteResponse& r = t.nfse.WebService().Emite;
  ASSERT_EQ(r.Erros.Count(), 0) << r.Erros.Items(0).Codigo << " " << r.Erros.Items(0).Descricao;
  EXPECT_TRUE(r.Sucesso);
  ASSERT_EQ(peer.Requests().size(), 1u);
  const TPeerRequest q = peer.Requests()[0];
  EXPECT_EQ(q.Method, "POST");
  EXPECT_EQ(q.Path, "/sefin/nfse");
  EXPECT_FALSE(q.ClientSubject.empty());
  EXPECT_EQ(q.Header("Content-Type"), "application/json");
  EXPECT_TRUE(Jq(q.Body).ok) << q.Body;
  const rtl::TJson corpo = rtl::TJson::Parse(q.Body);
  ASSERT_EQ(corpo.Count(), 1);
  const std::string gz = rtl::DecodeBase64(corpo.GetString("dpsXmlGZipB64"));
  EXPECT_EQ(rtl::BinToHex(gz.substr(0, 10)), "1F8B08000000000000FF");
  const std::string dps = rtl::GZipDecompress(gz);
  EXPECT_EQ(dps.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?><DPS", 0), 0u) << dps;
  EXPECT_EQ(dps.find('\n'), std::string::npos);
  // The command line's decoders agree.
  qvtest::WriteFile(t.pasta.File("corpo.b64"), corpo.GetString("dpsXmlGZipB64"));
  const TResultado cli = Executar("base64 -d '" + t.pasta.File("corpo.b64") + "' | gunzip");
  EXPECT_EQ(cli.saida, dps);
  ConferirFixture("padraonacional-dps.xml", dps, kGoldensProvedores);
  EXPECT_TRUE(ValidarNacional(dps, "1.00", "DPS_v1.00.xsd").ok);
  const TResultado a = VerificarAssinatura(dps, "infDPS");
  EXPECT_TRUE(a.ok) << a.saida;

  EXPECT_EQ(r.Link, kChave);
  EXPECT_EQ(r.idNota, "DPS1");
  EXPECT_EQ(r.NumeroNota, "1");
  const TNFSe& nota = t.nfse.NotasFiscais().Items(0).NFSe();
  EXPECT_EQ(nota.Servico.Discriminacao, "Suporte [b]mensal[/b]");
  // The saved file is the document as issued, signature intact.
  ASSERT_FALSE(r.NomeArq.empty());
  EXPECT_EQ(qvtest::ReadFile(r.NomeArq).find(nfse.substr(nfse.find("<NFSe"))) != std::string::npos,
            true);
  EXPECT_TRUE(VerificarAssinatura(qvtest::ReadFile(r.NomeArq), "infNFSe").ok);
}

TEST(NacionalProvedor, EmissaoRecusadaAntesDeEnviar) {
  TTlsPeer peer([](const TPeerRequest&) { return Json("{}"); });
  peer.Start();
  struct TCaso {
    int notas;
    std::string codigo, texto;
  };
  for (const TCaso& c :
       {TCaso{0, "X002", "Nenhum RPS adicionado ao componente."},
        TCaso{2, "X003",
              "Conjunto de DPS transmitidos (máximo de 1 DPS) excedido. Quantidade atual: 2"}}) {
    TCenarioNacional t(peer.Url("/sefin"));
    t.Notas(c.notas);
    t.nfse.Emitir("1", meAutomatico, false);
    const TNFSeEmiteResponse& r = t.nfse.WebService().Emite;
    ASSERT_EQ(r.Erros.Count(), 1);
    EXPECT_EQ(r.Erros.Items(0).Codigo, c.codigo);
    EXPECT_EQ(r.Erros.Items(0).Descricao, c.texto);
    EXPECT_FALSE(r.Sucesso);
  }
  EXPECT_TRUE(peer.Requests().empty());
}

// Answers that are not the JSON expected: a proxy's page is one E9999 message; a broken
// object is X999; the component is idle again either way.
TEST(NacionalProvedor, RespostasQueNaoSaoJson) {
  struct TCaso {
    std::string corpo, codigo, descricao;
  };
  const std::vector<TCaso> casos = {
      {"<html><body>502 Bad Gateway</body></html>", "E9999",
       "<html><body>502 Bad Gateway</body></html>"},
      {"{\"erros\": [}", "X999", ""},
  };
  for (const TCaso& c : casos) {
    TTlsPeer peer([&](const TPeerRequest&) { return Json(c.corpo); });
    peer.Start();
    TCenarioNacional t(peer.Url("/sefin"));
    t.nfse.ConsultarDPSPorChave("DPS355030821122233300018100001000000000000001");
    const TNFSeConsultaNFSeporRpsResponse& r = t.nfse.WebService().ConsultaNFSeporRps;
    ASSERT_EQ(r.Erros.Count(), 1) << c.corpo;
    EXPECT_EQ(r.Erros.Items(0).Codigo, c.codigo);
    if (!c.descricao.empty()) {
      EXPECT_EQ(r.Erros.Items(0).Descricao, c.descricao);
    }
    EXPECT_FALSE(r.Sucesso);
    EXPECT_EQ(t.nfse.Status(), stNFSeIdle);
    EXPECT_EQ(peer.Requests().at(0).Path,
              "/sefin/dps/DPS355030821122233300018100001000000000000001");
    EXPECT_TRUE(peer.Requests().at(0).Body.empty());
  }
}

// Cancellation and substitution: the request's identifier, group, motive and author; the
// values typed by the user escaped; the returned event saved and read.
TEST(NacionalProvedor, EventosDeCancelamento) {
  QV_REQUIRE_SCHEMAS();
  std::string codigo;
  TTlsPeer peer([&](const TPeerRequest&) {
    return Json("{\"dataHoraProcessamento\":\"2025-02-01T09:00:05-03:00\","
                "\"eventoXmlGZipB64\":\"" + Gzip64(EventoEmitido(kChave, codigo)) + "\"}");
  });
  peer.Start();
  struct TCaso {
    TtpEvento tipo;
    std::string codigo, motivo;
    bool cpf;
    TVersaoNFSe versao;
  };
  const std::vector<TCaso> casos = {
      {teCancelamento, "101101", "<cMotivo>1</cMotivo>", false, ve100},
      {teCancelamentoSubstituicao, "105102",
       "<cMotivo>01</cMotivo><xMotivo>Erro na emissao &amp; valores</xMotivo><chSubstituta>", true,
       ve100},
      {teCancelamento, "101101", "<cMotivo>1</cMotivo>", false, ve101},
  };
  for (const TCaso& c : casos) {
    codigo = c.codigo;
    const std::string v = VersaoNFSeToStr(c.versao);
    TCenarioNacional t(peer.Url("/sefin"), "PadraoNacional", "", c.versao);
    if (c.cpf) t.nfse.Configuracoes().Geral().Emitente().CNPJ = "123.456.789-09";
    t.nfse.EnviarEvento(EventoNacionalProvider(c.tipo, kChave));
    const TNFSeEnviarEventoResponse& r = t.nfse.WebService().EnviarEvento;
    ASSERT_EQ(r.Erros.Count(), 0) << r.Erros.Items(0).Codigo << " " << r.Erros.Items(0).Descricao;
    const TPeerRequest q = peer.Requests().back();
    EXPECT_EQ(q.Path, "/sefin/nfse/" + std::string(kChave) + "/eventos");
    EXPECT_TRUE(Jq(q.Body).ok);
    const std::string pedido =
        Gunzip64(rtl::TJson::Parse(q.Body).GetString("pedidoRegistroEventoXmlGZipB64"));
    EXPECT_NE(pedido.find("<infPedReg Id=\"PRE" + std::string(kChave) + c.codigo + "\">"),
              std::string::npos) << pedido;
    EXPECT_NE(pedido.find("<e" + c.codigo + "><xDesc>" +
                          TRUViNFSeProviderPadraoNacional::DescricaoEvento(c.tipo, v) +
                          "</xDesc>" +
                          c.motivo), std::string::npos) << pedido;
    EXPECT_NE(pedido.find("<verAplic>Quorvantix &lt;1&gt;</verAplic>"), std::string::npos);
    EXPECT_NE(pedido.find(c.cpf ? "<CPFAutor>12345678909</CPFAutor>" : "<CNPJAutor>"),
              std::string::npos);
    const TResultado valido = ValidarNacional(pedido, v, "pedRegEvento_v" + v + ".xsd");
    EXPECT_TRUE(valido.ok) << valido.saida << "\n" << pedido;
    const TResultado a = VerificarAssinatura(pedido, "infPedReg");
    EXPECT_TRUE(a.ok) << a.saida;
    EXPECT_EQ(r.idEvento, std::string(kChave) + c.codigo + "001");
    EXPECT_EQ(r.idNota, kChave);
    EXPECT_EQ(r.SucessoCanc, c.tipo == teCancelamento);
  }
}

// A name taken from an answer cannot lead the saved event out of its folder.
TEST(NacionalProvedor, NomeDoEventoDaRespostaSeguro) {
  QV_REQUIRE_SCHEMAS();
  const std::string hostil =
      "<evento xmlns=\"http://www.sped.fazenda.gov.br/nfse\"><infEvento Id=\"EVT11/../../" +
      std::string(kChave) + "101101\"><nSeqEvento>1</nSeqEvento><pedRegEvento><infPedReg>"
      "<chNFSe>" + std::string(kChave) + "</chNFSe></infPedReg></pedRegEvento></infEvento></evento>";
  TTlsPeer peer([&](const TPeerRequest&) {
    return Json("{\"eventoXmlGZipB64\":\"" + Gzip64(hostil) + "\"}");
  });
  peer.Start();
  TCenarioNacional t(peer.Url("/sefin"));
  t.nfse.Configuracoes().Arquivos().SetSalvar(true);
  TInfEvento e = EventoNacionalProvider(teCancelamento, kChave);
  t.nfse.EnviarEvento(e);
  const TNFSeEnviarEventoResponse& r = t.nfse.WebService().EnviarEvento;
  ASSERT_EQ(r.Erros.Count(), 0) << r.Erros.Items(0).Descricao;
  EXPECT_EQ(r.idEvento.find_first_not_of(
                "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_-"),
            std::string::npos) << r.idEvento;
  for (const std::string& a : ArquivosNacionalProvider(t.pasta.Path()))
    EXPECT_EQ(a.find("/../"), std::string::npos) << a;
  EXPECT_TRUE(rtl::FileExists(r.PathNome)) << r.PathNome;
}

// The GET services: their paths, and what their answers leave in the responses.
TEST(NacionalProvedor, ConsultasPorCaminho) {
  const std::string ev1 = Gzip64(EventoEmitido(kChave, "101101"));
  TTlsPeer peer([&](const TPeerRequest& q) {
    if (q.Path.find("/parametrizacao/") != std::string::npos)
      return Json("{\"dataHoraProcessamento\":\"30-04-2025\",\"mensagem\":\"ok\",\"aliquotas\":"
                  "{\"01.01.01.001\":[{\"Incidencia\":\"Local\",\"Aliq\":\"2.5\",\"DtIni\":"
                  "\"2025-01-01\",\"DtFim\":\"2025-12-31\"}]}}");
    if (q.Path.find("/eventos/") != std::string::npos)
      return Json("{\"eventos\":[{\"chaveAcesso\":\"" + std::string(kChave) +
                  "\",\"tipoEvento\":\"101101\",\"arquivoXml\":\"" + rtl::EncodeBase64(ev1) +
                  "\"}]}");
    if (q.Path.find("/DFe/") != std::string::npos)
      return Json("{\"StatusProcessamento\":\"DOCUMENTOS_LOCALIZADOS\",\"LoteDFe\":[{\"NSU\":16,"
                  "\"ChaveAcesso\":\"" + std::string(kChave) + "\",\"TipoDocumento\":\"EVENTO\","
                  "\"TipoEvento\":\"101101\",\"ArquivoXml\":\"" + ev1 + "\"}]}");
    if (q.Path.find("/Eventos") != std::string::npos)
      return Json("{\"StatusProcessamento\":\"NENHUM_DOCUMENTO_LOCALIZADO\",\"LoteDFe\":[]}");
    return Json("{}", 404);
  });
  peer.Start();
  TCenarioNacional t(peer.Url("/api"));
  const std::string chave = kChave;

  t.nfse.ConsultarParametros(pmAliquota, "010101001", rtl::EncodeDate(2025, 4, 30));
  EXPECT_EQ(peer.Requests().back().Path, "/api/parametrizacao/3550308/01.01.01.001/04-30-2025/aliquota");
  const rtl::TStringList& p = t.nfse.WebService().ConsultarParam.Parametros;
  ASSERT_GE(p.Count(), 3);
  EXPECT_EQ(p[0], "Mensagem: ok");
  EXPECT_EQ(p[2], "Alíquota: 2.5");

  t.nfse.ConsultarEvento(chave, teCancelamento, 2);
  EXPECT_EQ(peer.Requests().back().Path, "/api/nfse/" + chave + "/eventos/101101/002");
  const TNFSeConsultarEventoResponse& ce = t.nfse.WebService().ConsultarEvento;
  ASSERT_EQ(ce.Erros.Count(), 0) << ce.Erros.Items(0).Descricao;
  ASSERT_EQ(ce.Resumos.Count(), 1);
  EXPECT_EQ(ce.Resumos.Items(0).TipoDoc, "Evento de Cancelamento de NFS-e");
  EXPECT_EQ(ce.idEvento, chave + "101101001");

  t.nfse.ConsultarDFe(int64_t{15});
  EXPECT_EQ(peer.Requests().back().Target, "/api/DFe/15");
  const TNFSeConsultarDFeResponse& d = t.nfse.WebService().ConsultarDFe;
  ASSERT_EQ(d.Resumos.Count(), 1);
  EXPECT_EQ(d.Resumos.Items(0).NSU, 16);
  EXPECT_EQ(d.Resumos.Items(0).tpEvento, teCancelamento);
  EXPECT_EQ(d.Resumos.Items(0).idNota, chave);

  t.nfse.ConsultarDFe(chave);
  EXPECT_EQ(peer.Requests().back().Path, "/api/NFSe/" + chave + "/Eventos");
  EXPECT_EQ(t.nfse.WebService().ConsultarDFe.Resumos.Count(), 0);
  // A value given by the caller stays one segment of the address.
  t.nfse.ConsultarEvento("../../admin?x=1");
  EXPECT_EQ(peer.Requests().back().Target, "/api/nfse/adminx1/eventos");

  for (const TPeerRequest& q : peer.Requests()) {
    EXPECT_EQ(q.Method, "GET");
    EXPECT_TRUE(q.Body.empty());
  }
}

// Only a PDF becomes the DANFSE file; a not-found answer or a JSON without errors writes none.
TEST(NacionalProvedor, DanfseSoComoPdf) {
  std::string resposta;
  TTlsPeer peer([&](const TPeerRequest&) { return Json(resposta); });
  peer.Start();
  struct TCaso {
    std::string resposta;
    bool arquivo;
    std::string codigo;
  };
  const std::vector<TCaso> casos = {
      {"%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj<<>>endobj\n%%EOF\n", true, ""},
      {"{\"type\":\"x\",\"title\":\"Not Found\",\"status\":404}", false, "X214"},
      {"{\"mensagem\":\"gerando\"}", false, "X214"},
  };
  for (const TCaso& c : casos) {
    resposta = c.resposta;
    TCenarioNacional t(peer.Url("/api"));
    t.nfse.ObterDANFSE(kChave);
    const TNFSeObterDANFSEResponse& r = t.nfse.WebService().ObterDANFSE;
    EXPECT_EQ(peer.Requests().back().Path, "/api/danfse/" + std::string(kChave));
    const std::string pdf = ArquivoTerminadoEm(t.pasta.File("notas"), std::string(kChave) + "-nfse.pdf");
    if (c.arquivo) {
      EXPECT_EQ(r.Erros.Count(), 0);
      EXPECT_TRUE(r.Sucesso);
      ASSERT_FALSE(pdf.empty());
      EXPECT_EQ(qvtest::ReadFile(pdf), c.resposta);
    } else {
      EXPECT_TRUE(pdf.empty()) << pdf;
      ASSERT_EQ(r.Erros.Count(), 1);
      EXPECT_EQ(r.Erros.Items(0).Codigo, c.codigo);
    }
  }
}

}  // namespace
}  // namespace nfse::teste
