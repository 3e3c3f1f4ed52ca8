// EloTech 2.03 against a local peer: every request pinned with its headers and carrying the
// requester block (password escaped, masked in every saved copy), the environment flag, the
// RPS's own Valores, items and deductions, the codes of its tables and its cancellation answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <typeindex>

#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/tests/nfsex_abrasf_teste.h"
#include "fiscal/nfse/providers/elotech_abrasf.h"
#include "platform/rtl/strings.h"

namespace nfse::teste::elotech {
namespace {

constexpr const char* kNs = "http://nfse.exemplo.invalid/schemas/iss/nfse_v2_03.xsd";

void Municipio(TCenarioPipeline& t, const std::string& url) {
  std::string ini = std::string("[EloTech]\r\nProNameSpace=") + kNs + "\r\nHomNameSpace=" + kNs +
                    "\r\n[3106200]\r\nNome=Belo Horizonte\r\nUF=MG\r\nProvedor=EloTech"
                    "\r\nVersao=2.03\r\n";
  for (const char* servico : {"Recepcionar", "ConsultarLote", "CancelarNFSe", "ConsultarNFSeRps",
                              "ConsultarNFSePorFaixa", "ConsultarNFSe", "RecepcionarSincrono",
                              "SubstituirNFSe"})
    ini += std::string("Pro") + servico + "=" + url + "\r\nHom" + servico + "=" + url + "\r\n";
  t.ServicosIni(ini, 3106200);
  t.nfse.Configuracoes().Geral().SetConsultaAposCancelar(false);
  t.nfse.Configuracoes().Geral().SetConsultaLoteAposEnvio(false);
}

std::string Pedido(const qvtest::TPeerRequest& q) {
  return q.Method + " " + q.Target + "\nContent-Type: " + q.Header("Content-Type") +
         "\nSOAPAction: " + q.Header("SOAPAction") + "\n\n" + q.Body + "\n";
}

std::string Requerente(bool homologacao) {
  return "<IdentificacaoRequerente><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj>"
         "<InscricaoMunicipal>" +
         std::string() + "12345" + "</InscricaoMunicipal><Senha>" + EscaparValorXml(kSenhaWS) +
         "&lt;&amp;</Senha><Homologa>" + (homologacao ? "true" : "false") +
         "</Homologa></IdentificacaoRequerente>";
}

int Contar(const std::string& texto, const std::string& parte) {
  int n = 0;
  for (std::size_t i = texto.find(parte); i != std::string::npos; i = texto.find(parte, i + 1))
    ++n;
  return n;
}

TEST(ProvedorEloTech, CriadoPelaTabela) {
  TCenarioPipeline t;
  Municipio(t, "https://127.0.0.1:9/ws");
  ASSERT_NE(t.nfse.Provider(), nullptr);
  IRUViNFSeXProvider& p = *t.nfse.Provider();
  EXPECT_EQ(std::type_index(typeid(p)), std::type_index(typeid(TRUViNFSeProviderEloTech203)));
}

// Each service as sent, pinned whole; each carries the requester block with the password
// escaped, and the saved copies show none of it.
TEST(ProvedorEloTech, CadaServicoLevaORequerente) {
  TPeerABRASF peer;
  peer.Responder(Envelope("<R/>"));
  TCenarioPipeline t;
  Municipio(t, peer.Url());
  t.nfse.Configuracoes().WebServices().SetAmbiente(dfe::taHomologacao);
  t.nfse.Configuracoes().Geral().Emitente().WSSenha = std::string(kSenhaWS) + "<&";
  t.nfse.Configuracoes().Geral().Emitente().InscMun = "12345";
  t.nfse.Configuracoes().Geral().SetSalvar(true);
  t.nfse.Configuracoes().WebServices().SetSalvar(true);
  struct Caso {
    const char* servico;
    std::function<void()> executar;
  };
  const Caso casos[] = {
      {"lote", [&] { t.Notas(1); t.nfse.Emitir("5", meLoteSincrono, false); }},
      {"lote-assincrono", [&] { t.nfse.Emitir("6", meLoteAssincrono, false); }},
      {"consulta-lote", [&] { t.nfse.ConsultarLoteRps("P1", "5"); }},
      {"consulta-rps", [&] { t.nfse.ConsultarNFSePorRps("1", "A", "1"); }},
      {"consulta-faixa", [&] { t.nfse.ConsultarNFSePorFaixa("1", "2"); }},
      {"consulta-prestado", [&] { t.nfse.ConsultarNFSeServicoPrestadoPorNumero("3"); }},
      {"consulta-tomado", [&] { t.nfse.ConsultarNFSeServicoTomadoPorNumero("3"); }},
      {"cancelamento",
       [&] {
         TInfCancelamento c;
         c.NumeroNFSe = "77";
         c.CodCancelamento = "2";
         c.CodVerificacao = "AB12";
         c.ChaveNFSe = " CH-1 ";
         t.nfse.CancelarNFSe(c);
       }},
  };
  std::size_t n = 0;
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.servico);
    k.executar();
    ASSERT_EQ(peer.Pedidos().size(), ++n);
    const qvtest::TPeerRequest q = peer.Ultimo();
    ConferirFixture(std::string("elotech203-") + k.servico + ".xml", Pedido(q));
    EXPECT_EQ(q.Header("SOAPAction"), "");
    EXPECT_NE(q.Body.find(Requerente(true)), std::string::npos) << q.Body;
    const TResultado x = Executar("printf '%s' '" + rtl::StringReplace(q.Body, "'", "'\\''",
                                                                         rtl::rfReplaceAll) +
                                  "' | xmllint --noout -");
    EXPECT_TRUE(x.ok) << x.saida;
  }
  for (const auto& e : std::filesystem::recursive_directory_iterator(t.pasta.File("salvar"))) {
    if (!e.is_regular_file()) continue;
    const std::string texto = qvtest::ReadFile(e.path().string());
    EXPECT_EQ(texto.find(kSenhaWS), std::string::npos) << e.path();
  }
}

// Production says "false"; a CPF issuer still goes into Cnpj of the block, Cpf in the lot; a
// test send carries only the enveloped RPS.
TEST(ProvedorEloTech, AmbienteCpfETeste) {
  TPeerABRASF peer;
  peer.Responder(Envelope("<R/>"));
  TCenarioPipeline t;
  t.nfse.Configuracoes().WebServices().SetAmbiente(dfe::taProducao);
  t.nfse.Configuracoes().Geral().Emitente().CNPJ = "12345678909";
  Municipio(t, peer.Url());
  t.Notas(1);
  t.nfse.Emitir("5", meLoteSincrono, false);
  const std::string& env = t.nfse.WebService().Emite.ArquivoEnvio;
  EXPECT_NE(env.find("<CpfCnpj><Cnpj>12345678909</Cnpj></CpfCnpj>"), std::string::npos) << env;
  EXPECT_NE(env.find("<Homologa>false</Homologa>"), std::string::npos);
  EXPECT_NE(env.find("<NumeroLote>5</NumeroLote><CpfCnpj><Cpf>12345678909</Cpf>"),
            std::string::npos)
      << env;
  t.nfse.Emitir("6", meTeste, false);
  const std::string& teste = t.nfse.WebService().Emite.ArquivoEnvio;
  EXPECT_EQ(teste.find("IdentificacaoRequerente"), std::string::npos) << teste;
  EXPECT_EQ(teste.find("<LoteRps"), std::string::npos) << teste;
}

// The RPS: Valores with every retention, RetidoOutrasRetencoes by OutrasRetencoes, four-place
// aliquots, items with their deductions, the item-count alert, the Simples regime as "7",
// InfIbsCbs only with tax-reform data; read back into the same items.
TEST(ProvedorEloTech, RpsDaEloTech) {
  TCenarioPipeline t;
  Municipio(t, "https://127.0.0.1:9/ws");
  t.Notas(1);
  TNFSe& n = t.nfse.NotasFiscais().Items(0).NFSe();
  n.RegimeEspecialTributacao = retSimplesNacional;
  n.Servico.Valores.Aliquota = 2;
  n.Servico.Valores.OutrasRetencoes = 12.5;
  n.Servico.ItemServico.Clear();
  for (int i = 0; i < 11; ++i) {
    TItemServicoCollectionItem& it = n.Servico.ItemServico.New();
    it.ItemListaServico = "0107";
    it.Descricao = "Item " + std::to_string(i);
    it.Quantidade = 1;
    it.ValorUnitario = it.ValorTotal = 10;
  }
  TDadosDeducao& d = n.Servico.ItemServico.Items(1).DadosDeducao;
  d.TipoDeducao = tdEquipamento;
  d.CpfCnpj = "123.456.789-09";
  d.ValorTotalNotaFiscal = 50;
  n.Servico.ItemServico.Items(2).DadosDeducao.TipoDeducao = tdMateriais;
  n.Servico.ItemServico.Items(2).DadosDeducao.CpfCnpj = "11222333000181";
  auto& prov = dynamic_cast<TRUViNFSeProviderEloTech203&>(*t.nfse.Provider());
  auto w = prov.CriarGravadorXml(n);
  ASSERT_TRUE(w->GerarXml());
  const std::string xml = w->Document().Xml();
  EXPECT_NE(xml.find("<OutrasRetencoes>12.50</OutrasRetencoes><RetidoOutrasRetencoes>1"
                     "</RetidoOutrasRetencoes>"),
            std::string::npos)
      << xml;
  EXPECT_NE(xml.find("<Aliquota>2.0000</Aliquota>"), std::string::npos);
  EXPECT_NE(xml.find("<RegimeEspecialTributacao>7</RegimeEspecialTributacao>"),
            std::string::npos);
  EXPECT_EQ(xml.find("OptanteSimplesNacional"), std::string::npos);
  EXPECT_NE(xml.find("<DadosDeducao><TipoDeducao>E</TipoDeducao><Cpf>12345678909</Cpf>"),
            std::string::npos);
  EXPECT_NE(xml.find("<TipoDeducao>M</TipoDeducao><Cnpj>11222333000181</Cnpj>"),
            std::string::npos);
  EXPECT_EQ(Contar(xml, "<ItemServico>"), 11);
  EXPECT_EQ(Contar(xml, "<DadosDeducao>"), 2);
  EXPECT_EQ(xml.find("InfIbsCbs"), std::string::npos);
  EXPECT_EQ(Contar(w->ListaDeAlertas().Text(),
                   "Número de ocorrências maior que o máximo permitido - Máximo 10"),
            1);

  n.Servico.Valores.OutrasRetencoes = 0;
  n.IBSCBS.valores.trib.gIBSCBS.CST = dfe::cst000;
  auto w2 = prov.CriarGravadorXml(n);
  ASSERT_TRUE(w2->GerarXml());
  const std::string xml2 = w2->Document().Xml();
  EXPECT_EQ(xml2.find("<OutrasRetencoes>"), std::string::npos);
  EXPECT_NE(xml2.find("<RetidoOutrasRetencoes>2</RetidoOutrasRetencoes>"), std::string::npos);
  EXPECT_NE(xml2.find("<InfIbsCbs>"), std::string::npos) << xml2;

  TNFSe lida;
  auto r = prov.CriarLeitorXml(lida);
  r->SetArquivo(xml);
  ASSERT_TRUE(r->LerXml());
  ASSERT_EQ(lida.Servico.ItemServico.Count(), 11);
  EXPECT_EQ(lida.RegimeEspecialTributacao, retSimplesNacional);
  EXPECT_EQ(lida.Servico.ItemServico.Items(1).DadosDeducao.TipoDeducao, tdEquipamento);
  EXPECT_EQ(lida.Servico.ItemServico.Items(1).DadosDeducao.CpfCnpj, "12345678909");
  EXPECT_EQ(lida.Servico.ItemServico.Items(2).DadosDeducao.CpfCnpj, "11222333000181");
  EXPECT_EQ(lida.Servico.ItemServico.Items(0).DadosDeducao.TipoDeducao, tdNenhum);
  EXPECT_EQ(lida.Servico.ItemServico.Items(3).Descricao, "Item 3");

  IRUViNFSeXProvider& p = *t.nfse.Provider();
  bool ok = false;
  EXPECT_EQ(p.StrToRegimeEspecialTributacao(ok, "7"), retSimplesNacional);
  EXPECT_EQ(p.RegimeEspecialTributacaoToStr(retLucroReal), "");
  EXPECT_EQ(p.StrToTipoDeducao(ok, "X"), tdMateriais);
  EXPECT_FALSE(ok);
}

// The cancellation answer: without NfseCancelamento one X210 and no date; a whole one gives
// the date and the echoed request.
TEST(ProvedorEloTech, RespostaDeCancelamento) {
  TPeerABRASF peer;
  TCenarioPipeline t;
  Municipio(t, peer.Url());
  TInfCancelamento c;
  c.NumeroNFSe = "77";
  c.CodCancelamento = "2";
  c.CodVerificacao = "AB12";
  peer.Responder(Envelope("<CancelarNfseResposta><tcRetCancelamento/></CancelarNfseResposta>"));
  t.nfse.CancelarNFSe(c);
  const TNFSeCancelaNFSeResponse& r = t.nfse.WebService().CancelaNFSe;
  ASSERT_EQ(r.Erros.Count(), 1);
  EXPECT_EQ(r.Erros.Items(0).Codigo, "X210");
  EXPECT_EQ(r.RetCancelamento.DataHora, 0);

  peer.Responder(Envelope(
      "<CancelarNfseResposta><tcRetCancelamento><NfseCancelamento><ConfirmacaoCancelamento>"
      "<Pedido><InfPedidoCancelamento><IdentificacaoNfse><Numero>77</Numero><CpfCnpj><Cpf>"
      "12345678909</Cpf></CpfCnpj><InscricaoMunicipal>12345</InscricaoMunicipal>"
      "<CodigoMunicipio>3106200</CodigoMunicipio></IdentificacaoNfse><CodigoCancelamento>2"
      "</CodigoCancelamento></InfPedidoCancelamento></Pedido><DataHora>2024-03-14T10:00:00"
      "</DataHora></ConfirmacaoCancelamento></NfseCancelamento></tcRetCancelamento>"
      "</CancelarNfseResposta>"));
  t.nfse.CancelarNFSe(c);
  const TNFSeCancelaNFSeResponse& s = t.nfse.WebService().CancelaNFSe;
  EXPECT_EQ(s.Erros.Count(), 0) << s.Erros.Items(0).Descricao;
  EXPECT_GT(s.RetCancelamento.DataHora, 0);
  EXPECT_EQ(s.RetCancelamento.Pedido.IdentificacaoNfse.Cnpj, "12345678909");
  EXPECT_EQ(s.RetCancelamento.Pedido.CodigoCancelamento, "2");

  // Answer bodies arrive with their markup as entities: decoded before reading.
  peer.Responder(Envelope("&lt;CancelarNfseResposta&gt;&lt;ListaMensagemRetorno&gt;"
                          "&lt;MensagemRetorno&gt;&lt;Codigo&gt;E9&lt;/Codigo&gt;&lt;Mensagem&gt;"
                          "A &amp;amp; B&lt;/Mensagem&gt;&lt;/MensagemRetorno&gt;"
                          "&lt;/ListaMensagemRetorno&gt;&lt;/CancelarNfseResposta&gt;"));
  t.nfse.CancelarNFSe(c);
  const TNFSeCancelaNFSeResponse& u = t.nfse.WebService().CancelaNFSe;
  ASSERT_GE(u.Erros.Count(), 1);
  EXPECT_EQ(u.Erros.Items(0).Codigo, "E9");
}

// The INI form: each item in EloTech's keys followed by its deduction, both numbered alike;
// read back, every item and deduction is the one written, and writing the note read gives
// the same text.
TEST(ProvedorEloTech, IniDosItensEDeducoes) {
  for (const bool documentar : {false, true}) {
    SCOPED_TRACE(documentar);
    TCenarioPipeline t;
    Municipio(t, "https://127.0.0.1:9/ws");
    t.nfse.Configuracoes().Geral().SetDocumentar(documentar);
    TNFSe n = NotaRps();
    n.Servico.ItemServico.Clear();
    for (int i = 0; i < 3; ++i) {
      TItemServicoCollectionItem& it = n.Servico.ItemServico.New();
      it.ItemListaServico = i == 0 ? "01.07" : "14.01";
      it.CodigoCnae = "331470" + std::to_string(i);
      it.Descricao = "Item " + std::to_string(i) + "\r\nsegunda linha";
      it.Tributavel = i == 1 ? snNao : snSim;
      it.Quantidade = 1.5 + i;
      it.ValorUnitario = 10.25;
      it.DescontoIncondicionado = i;
      it.ValorTotal = it.Quantidade * it.ValorUnitario;
      it.AliqISSST = 3;  // not one of EloTech's item keys
    }
    TDadosDeducao& d1 = n.Servico.ItemServico.Items(1).DadosDeducao;
    d1.TipoDeducao = tdEquipamento;
    d1.CpfCnpj = "12345678909";
    d1.NumeroNotaFiscalReferencia = "991";
    d1.ValorTotalNotaFiscal = 50;
    d1.PercentualADeduzir = 12.5;
    d1.ValorADeduzir = 6.25;
    TDadosDeducao& d2 = n.Servico.ItemServico.Items(2).DadosDeducao;
    d2.TipoDeducao = tdMateriais;
    d2.CpfCnpj = "11222333000181";
    d2.ValorADeduzir = 3;

    IRUViNFSeXProvider& p = *t.nfse.Provider();
    const std::string ini = p.GerarIni(n);
    std::vector<std::size_t> posicoes;
    for (const char* secao : {"[Itens001]", "[DadosDeducao001]", "[Itens002]",
                              "[DadosDeducao002]", "[Itens003]", "[DadosDeducao003]"}) {
      posicoes.push_back(ini.find(secao));
      EXPECT_NE(posicoes.back(), std::string::npos) << secao << "\n" << ini;
      EXPECT_EQ(Contar(ini, secao), 1) << secao;
    }
    EXPECT_TRUE(std::is_sorted(posicoes.begin(), posicoes.end())) << ini;
    EXPECT_EQ(Contar(ini, "[Itens004]"), 0);
    const std::string item2 = ini.substr(posicoes[2], posicoes[3] - posicoes[2]);
    EXPECT_NE(item2.find("\r\nItemListaServico=14.01\r\nCodigoCnae=3314701\r\nDescricao=Item 1"
                         ";segunda linha\r\nTributavel=2\r\nQuantidade="),
              std::string::npos)
        << item2;
    EXPECT_EQ(item2.find("AliqISSST"), std::string::npos) << item2;
    const std::string deducao2 = ini.substr(posicoes[3], posicoes[4] - posicoes[3]);
    EXPECT_NE(deducao2.find("TipoDeducao=E\r\nCpfCnpj=12345678909\r\n"
                            "NumeroNotaFiscalReferencia=991\r\n"),
              std::string::npos)
        << deducao2;

    TNFSe lida;
    ASSERT_TRUE(p.LerIni(ini, lida));
    ASSERT_EQ(lida.Servico.ItemServico.Count(), 3);
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      const TItemServicoCollectionItem& a = n.Servico.ItemServico.Items(i);
      const TItemServicoCollectionItem& b = lida.Servico.ItemServico.Items(i);
      EXPECT_EQ(b.ItemListaServico, a.ItemListaServico);
      EXPECT_EQ(b.CodigoCnae, a.CodigoCnae);
      EXPECT_EQ(b.Descricao, a.Descricao);
      EXPECT_EQ(b.Tributavel, a.Tributavel);
      EXPECT_DOUBLE_EQ(b.Quantidade, a.Quantidade);
      EXPECT_DOUBLE_EQ(b.ValorUnitario, a.ValorUnitario);
      EXPECT_DOUBLE_EQ(b.DescontoIncondicionado, a.DescontoIncondicionado);
      EXPECT_DOUBLE_EQ(b.ValorTotal, a.ValorTotal);
      const TDadosDeducao& x = a.DadosDeducao;
      const TDadosDeducao& y = b.DadosDeducao;
      EXPECT_EQ(y.TipoDeducao, x.TipoDeducao);
      EXPECT_EQ(y.CpfCnpj, x.CpfCnpj);
      EXPECT_EQ(y.NumeroNotaFiscalReferencia, x.NumeroNotaFiscalReferencia);
      EXPECT_DOUBLE_EQ(y.ValorTotalNotaFiscal, x.ValorTotalNotaFiscal);
      EXPECT_DOUBLE_EQ(y.PercentualADeduzir, x.PercentualADeduzir);
      EXPECT_DOUBLE_EQ(y.ValorADeduzir, x.ValorADeduzir);
    }
    // Written again, the item and deduction sections are the same text.
    const auto secoes = [](const std::string& texto) {
      const std::size_t a = texto.find("[Itens001]");
      const std::size_t f = texto.find("\r\n\r\n", texto.find("[DadosDeducao003]"));
      return a == std::string::npos || f == std::string::npos ? "" : texto.substr(a, f - a);
    };
    EXPECT_FALSE(secoes(ini).empty());
    EXPECT_EQ(secoes(p.GerarIni(lida)), secoes(ini));

    // A section without Descricao ends the items; a missing deduction leaves it empty.
    TNFSe curta;
    ASSERT_TRUE(p.LerIni("[IdentificacaoRps]\r\nNumero=1\r\n[Itens001]\r\nDescricao=A\r\n"
                         "[Itens002]\r\nValorTotal=5\r\n[Itens003]\r\nDescricao=C\r\n"
                         "[DadosDeducao003]\r\nTipoDeducao=M\r\n",
                         curta));
    ASSERT_EQ(curta.Servico.ItemServico.Count(), 1);
    EXPECT_EQ(curta.Servico.ItemServico.Items(0).Tributavel, snSim);
    EXPECT_EQ(curta.Servico.ItemServico.Items(0).DadosDeducao.TipoDeducao, tdNenhum);
  }
}

}  // namespace
}  // namespace nfse::teste::elotech
