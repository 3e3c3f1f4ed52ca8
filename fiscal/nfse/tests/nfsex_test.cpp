#include "fiscal/nfse/nfsex.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fiscal/nfse/tests/nfsex_teste.h"
#include "platform/rtl/datetime.h"

namespace nfse {
namespace {

using teste::Erro;
using teste::TComponenteTeste;
using teste::TProvedorGravador;

// A component for the municipality of Belo Horizonte (WebISS 2.02 in the fixture).
struct TComponenteBH : TComponenteTeste {
  explicit TComponenteBH(std::function<void(TProvedorGravador&)> aoCriar = {})
      : TComponenteTeste(std::move(aoCriar)) {
    nfse.Configuracoes().Geral().SetCodigoMunicipio(3106200);
  }
  TWebServices& ws() { return nfse.WebService(); }
};

TEST(ComponenteNFSe, SemProvedorNadaRoda) {
  TRUViNFSeX c;
  TInfCancelamento canc;
  TInfEvento evento;
  const std::vector<std::function<void()>> kOperacoes = {
      [&] { c.GerarLote("1", 1, meAutomatico); },
      [&] { c.Emitir("1"); },
      [&] { c.ConsultarSituacao("p"); },
      [&] { c.ConsultarLoteRps("p"); },
      [&] { c.ConsultarNFSePorRps("1", "A", "1"); },
      [&] { c.ConsultarDPSPorChave("k"); },
      [&] { c.ConsultarLinkNFSe(TInfConsultaLinkNFSe{}); },
      [&] { c.ConsultarNFSe(); },
      [&] { c.ConsultarNFSePorNumero("1"); },
      [&] { c.CancelarNFSe(canc); },
      [&] { c.GerarToken(); },
      [&] { c.EnviarEvento(evento); },
      [&] { c.ConsultarEvento("k"); },
      [&] { c.ConsultarDFe("123", 1); },  // the provider check comes before the CNPJ's
      [&] { c.ConsultarParametros(pmAliquota); },
      [&] { c.ConsultarSeqRps(); },
      [&] { c.ObterDANFSE("k"); },
      [&] { c.LinkNFSe("1", "cv"); },
  };
  for (std::size_t i = 0; i < kOperacoes.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Erro(kOperacoes[i]), "Nenhum provedor selecionado");
  }
}

// Each operation clears its response and hands its arguments to the provider's entry.
TEST(ComponenteNFSe, CadaOperacaoPassaSeuPedido) {
  struct Caso {
    const char* entrada;
    std::function<void(TRUViNFSeX&)> chamar;
    std::function<void(const TWebServices&)> conferir;
  };
  const rtl::TDateTime ini = rtl::EncodeDate(2025, 1, 1), fim = rtl::EncodeDate(2025, 1, 31);
  const Caso kCasos[] = {
      {"GeraLote", [](TRUViNFSeX& c) { c.GerarLote("7", 10, meLoteSincrono); },
       [](const TWebServices& w) {
         EXPECT_EQ(w.Gerar.NumeroLote, "7");
         EXPECT_EQ(w.Gerar.MaxRps, 10);
         EXPECT_EQ(w.Gerar.ModoEnvio, meLoteSincrono);
       }},
      {"ConsultaSituacao", [](TRUViNFSeX& c) { c.ConsultarSituacao("P1", "L1"); },
       [](const TWebServices& w) {
         EXPECT_EQ(w.ConsultaSituacao.Protocolo, "P1");
         EXPECT_EQ(w.ConsultaSituacao.NumeroLote, "L1");
         EXPECT_EQ(w.ConsultaSituacao.Erros.Count(), 0);
       }},
      {"ConsultaLoteRps", [](TRUViNFSeX& c) { c.ConsultarLoteRps("P2", "L2"); },
       [](const TWebServices& w) {
         EXPECT_EQ(w.ConsultaLoteRps.Protocolo, "P2");
         EXPECT_EQ(w.ConsultaLoteRps.NumeroLote, "L2");
       }},
      {"ConsultaNFSeporRps",
       [](TRUViNFSeX& c) { c.ConsultarNFSePorRps("10", "A", "1", "CV", "12345678000195", "L3"); },
       [](const TWebServices& w) {
         const TNFSeConsultaNFSeporRpsResponse& r = w.ConsultaNFSeporRps;
         EXPECT_EQ(r.NumeroRps, "10");
         EXPECT_EQ(r.SerieRps, "A");
         EXPECT_EQ(r.TipoRps, "1");
         EXPECT_EQ(r.CodigoVerificacao, "CV");
         EXPECT_EQ(r.CNPJCPFTomador, "12345678000195");
         EXPECT_EQ(r.NumeroLote, "L3");
       }},
      {"ConsultaNFSeporRps", [](TRUViNFSeX& c) { c.ConsultarDPSPorChave("CHAVE") ; },
       [](const TWebServices& w) {
         EXPECT_EQ(w.ConsultaNFSeporRps.NumeroRps, "CHAVE");
         EXPECT_EQ(w.ConsultaNFSeporRps.idRps, "CHAVE");
       }},
      {"ConsultaNFSeporRps", [](TRUViNFSeX& c) { c.ConsultarDPSPorNumero("5", "S"); },
       [](const TWebServices& w) {
         EXPECT_EQ(w.ConsultaNFSeporRps.NumeroRps, "5");
         EXPECT_EQ(w.ConsultaNFSeporRps.SerieRps, "S");
       }},
      {"ConsultaLinkNFSe",
       [](TRUViNFSeX& c) {
         TInfConsultaLinkNFSe inf;
         inf.NumeroNFSe = "88";
         inf.NumeroRps = 4;
         inf.Pagina = 2;
         inf.CnpjCpfToma = "11144477735";
         c.ConsultarLinkNFSe(inf);
       },
       [](const TWebServices& w) {
         const TInfConsultaLinkNFSe& i = w.ConsultaLinkNFSe.InfConsultaLinkNFSe;
         EXPECT_EQ(i.NumeroNFSe, "88");
         EXPECT_EQ(i.NumeroRps, 4);
         EXPECT_EQ(i.Pagina, 2);
         EXPECT_EQ(i.CnpjCpfToma, "11144477735");
       }},
      {"ConsultaNFSe", [](TRUViNFSeX& c) { c.ConsultarNFSePorChave("K1"); },
       [](const TWebServices& w) {
         const TInfConsultaNFSe& q = w.ConsultaNFSe.InfConsultaNFSe;
         EXPECT_EQ(q.tpConsulta, tcPorChave);
         EXPECT_EQ(q.ChaveNFSe, "K1");
         EXPECT_EQ(q.tpRetorno, trXml);
       }},
      {"ConsultaNFSe", [](TRUViNFSeX& c) { c.ConsultarNFSePorNumero("9", 3); },
       [](const TWebServices& w) {
         const TInfConsultaNFSe& q = w.ConsultaNFSe.InfConsultaNFSe;
         EXPECT_EQ(q.tpConsulta, tcPorNumero);
         EXPECT_EQ(q.NumeroIniNFSe, "9");
         EXPECT_EQ(q.NumeroFinNFSe, "9");
         EXPECT_EQ(q.Pagina, 3);
       }},
      {"ConsultaNFSe", [](TRUViNFSeX& c) { c.ConsultarNFSePorFaixa("1", "20"); },
       [](const TWebServices& w) {
         const TInfConsultaNFSe& q = w.ConsultaNFSe.InfConsultaNFSe;
         EXPECT_EQ(q.tpConsulta, tcPorFaixa);
         EXPECT_EQ(q.NumeroFinNFSe, "20");
         EXPECT_EQ(q.Pagina, 1);
       }},
      {"ConsultaNFSe",
       [=](TRUViNFSeX& c) { c.ConsultarNFSePorPeriodo(ini, fim, 2, "L9", tpCompetencia); },
       [=](const TWebServices& w) {
         const TInfConsultaNFSe& q = w.ConsultaNFSe.InfConsultaNFSe;
         EXPECT_EQ(q.tpConsulta, tcPorPeriodo);
         EXPECT_EQ(q.DataInicial, ini);
         EXPECT_EQ(q.DataFinal, fim);
         EXPECT_EQ(q.NumeroLote, "L9");
         EXPECT_EQ(q.tpPeriodo, tpCompetencia);
       }},
      {"ConsultaNFSe",
       [=](TRUViNFSeX& c) { c.ConsultarNFSeServicoPrestadoPorTomador("T", "IMT", 1, ini, fim); },
       [](const TWebServices& w) {
         const TInfConsultaNFSe& q = w.ConsultaNFSe.InfConsultaNFSe;
         EXPECT_EQ(q.tpConsulta, tcServicoPrestado);
         EXPECT_EQ(q.CNPJTomador, "T");
         EXPECT_EQ(q.IMTomador, "IMT");
       }},
      {"ConsultaNFSe",
       [](TRUViNFSeX& c) { c.ConsultarNFSeServicoTomadoPorPrestador("P", "IMP"); },
       [](const TWebServices& w) {
         const TInfConsultaNFSe& q = w.ConsultaNFSe.InfConsultaNFSe;
         EXPECT_EQ(q.tpConsulta, tcServicoTomado);
         EXPECT_EQ(q.CNPJPrestador, "P");
         EXPECT_EQ(q.IMPrestador, "IMP");
       }},
      {"ConsultaNFSe",
       [](TRUViNFSeX& c) { c.ConsultarNFSeServicoTomadoPorIntermediario("I", "IMI", 4); },
       [](const TWebServices& w) {
         const TInfConsultaNFSe& q = w.ConsultaNFSe.InfConsultaNFSe;
         EXPECT_EQ(q.CNPJInter, "I");
         EXPECT_EQ(q.IMInter, "IMI");
         EXPECT_EQ(q.Pagina, 4);
       }},
      {"ConsultaNFSe",
       [](TRUViNFSeX& c) {
         TInfConsultaNFSe q;
         q.tpConsulta = tcPorCodigoVerificacao;
         q.tpRetorno = trPDF;
         q.CodVerificacao = "XYZ";
         q.Pagina = 5;
         c.ConsultarNFSeGenerico(q);
       },
       [](const TWebServices& w) {
         const TInfConsultaNFSe& q = w.ConsultaNFSe.InfConsultaNFSe;
         EXPECT_EQ(q.tpConsulta, tcPorCodigoVerificacao);
         EXPECT_EQ(q.tpRetorno, trPDF);
         EXPECT_EQ(q.CodVerificacao, "XYZ");
         EXPECT_EQ(q.Pagina, 5);
       }},
      {"GerarToken", [](TRUViNFSeX& c) { c.GerarToken(); },
       [](const TWebServices& w) { EXPECT_EQ(w.GerarToken.Token, ""); }},
      {"EnviarEvento",
       [](TRUViNFSeX& c) {
         TInfEvento e;
         e.pedRegEvento.ID = "não copiado";
         e.pedRegEvento.tpAmb = 2;
         e.pedRegEvento.chNFSe = "CH";
         e.pedRegEvento.nPedRegEvento = 3;
         e.pedRegEvento.tpEvento = teRejeicaoTomador;
         e.pedRegEvento.cMotivo = 9;
         e.pedRegEvento.xMotivo = "Serviço\r\nnão prestado";
         e.pedRegEvento.chSubstituta = "SUB";
         c.EnviarEvento(e);
       },
       [](const TWebServices& w) {
         const TpedRegEvento& p = w.EnviarEvento.InfEvento.pedRegEvento;
         EXPECT_EQ(p.ID, "");
         EXPECT_EQ(p.tpAmb, 2);
         EXPECT_EQ(p.chNFSe, "CH");
         EXPECT_EQ(p.nPedRegEvento, 3);
         EXPECT_EQ(p.tpEvento, teRejeicaoTomador);
         EXPECT_EQ(p.cMotivo, 9);
         EXPECT_EQ(p.xMotivo, "Servico;nao prestado");
         EXPECT_EQ(p.chSubstituta, "SUB");
       }},
      {"ConsultarEvento", [](TRUViNFSeX& c) { c.ConsultarEvento("K"); },
       [](const TWebServices& w) {
         EXPECT_EQ(w.ConsultarEvento.ChaveNFSe, "K");
         EXPECT_EQ(w.ConsultarEvento.tpEvento, teNenhum);
         EXPECT_EQ(w.ConsultarEvento.nSeqEvento, 0);
       }},
      {"ConsultarEvento", [](TRUViNFSeX& c) { c.ConsultarEvento("K", teCancelamento, 0); },
       [](const TWebServices& w) { EXPECT_EQ(w.ConsultarEvento.nSeqEvento, 1); }},
      {"ConsultarEvento", [](TRUViNFSeX& c) { c.ConsultarEvento("K", teCancelamento, -3); },
       [](const TWebServices& w) { EXPECT_EQ(w.ConsultarEvento.nSeqEvento, 1); }},
      {"ConsultarEvento",
       [](TRUViNFSeX& c) { c.ConsultarEvento("K", teConfirmacaoTacita, 4); },
       [](const TWebServices& w) {
         EXPECT_EQ(w.ConsultarEvento.tpEvento, teConfirmacaoTacita);
         EXPECT_EQ(w.ConsultarEvento.nSeqEvento, 4);
       }},
      {"ConsultarDFe", [](TRUViNFSeX& c) { c.ConsultarDFe("12345678000195", 77); },
       [](const TWebServices& w) {
         EXPECT_EQ(w.ConsultarDFe.NSU, 77);
         EXPECT_EQ(w.ConsultarDFe.Cnpj, "12345678000195");
       }},
      {"ConsultarDFe", [](TRUViNFSeX& c) { c.ConsultarDFe(int64_t{78}); },
       [](const TWebServices& w) {
         EXPECT_EQ(w.ConsultarDFe.NSU, 78);
         EXPECT_EQ(w.ConsultarDFe.ChaveNFSe, "");
       }},
      {"ConsultarDFe", [](TRUViNFSeX& c) { c.ConsultarDFe(std::string("CHAVE")); },
       [](const TWebServices& w) {
         EXPECT_EQ(w.ConsultarDFe.NSU, -1);
         EXPECT_EQ(w.ConsultarDFe.ChaveNFSe, "CHAVE");
       }},
      {"ConsultarParam",
       [=](TRUViNFSeX& c) { c.ConsultarParametros(pmBeneficios, "01.07", ini, "B1"); },
       [=](const TWebServices& w) {
         const TNFSeConsultarParamResponse& r = w.ConsultarParam;
         EXPECT_EQ(r.tpParamMunic, pmBeneficios);
         EXPECT_EQ(r.CodigoMunicipio, 3106200);
         EXPECT_EQ(r.CodigoServico, "01.07");
         EXPECT_EQ(r.Competencia, ini);
         EXPECT_EQ(r.NumeroBeneficio, "B1");
       }},
      {"ConsultarParam", [](TRUViNFSeX& c) { c.ConsultarParametros(pmAliquota, "", 0, "", 3550308); },
       [](const TWebServices& w) { EXPECT_EQ(w.ConsultarParam.CodigoMunicipio, 3550308); }},
      {"ConsultarSeqRps", [](TRUViNFSeX& c) { c.ConsultarSeqRps(); },
       [](const TWebServices& w) { EXPECT_EQ(w.ConsultarSeqRps.NroUltimoRps, 0); }},
      {"ObterDANFSE", [](TRUViNFSeX& c) { c.ObterDANFSE("KD"); },
       [](const TWebServices& w) { EXPECT_EQ(w.ObterDANFSE.ChaveNFSe, "KD"); }},
  };
  for (const Caso& k : kCasos) {
    SCOPED_TRACE(k.entrada);
    TComponenteBH t;
    // A stale error of an earlier call must be gone when the provider looks.
    for (TNFSeWebserviceResponse* r :
         std::initializer_list<TNFSeWebserviceResponse*>{
             &t.ws().Gerar, &t.ws().ConsultaSituacao, &t.ws().ConsultaLoteRps,
             &t.ws().ConsultaNFSeporRps, &t.ws().ConsultaLinkNFSe, &t.ws().ConsultaNFSe,
             &t.ws().GerarToken, &t.ws().EnviarEvento, &t.ws().ConsultarEvento,
             &t.ws().ConsultarDFe, &t.ws().ConsultarParam, &t.ws().ConsultarSeqRps,
             &t.ws().ObterDANFSE})
      r->Erros.New().Codigo = "antigo";
    int vistas = 0;
    t.Provedor().AoChamar = [&](TProvedorGravador&, const std::string& entrada) {
      if (entrada != k.entrada) return;
      ++vistas;
      k.conferir(t.ws());
    };
    k.chamar(t.nfse);
    EXPECT_EQ(vistas, 1);
    EXPECT_EQ(t.Provedor().Chamadas, std::vector<std::string>{k.entrada});
  }
}

TEST(ComponenteNFSe, CnpjInvalidoNaConsultaDFe) {
  TComponenteBH t;
  t.ws().ConsultarDFe.Cnpj = "antes";
  EXPECT_EQ(Erro([&] { t.nfse.ConsultarDFe("123", 1); }), "Cnpj inválido");
  EXPECT_EQ(t.ws().ConsultarDFe.Cnpj, "antes");  // raised before the response was cleared
  EXPECT_TRUE(t.Provedor().Chamadas.empty());
}

// ---- Emission ----------------------------------------------------------------------------------

// The provider's emission as the pipeline will do it: its sending mode in place of
// meAutomatico, a protocol, the notes confirmed; and the batch situations the queries
// return, in turn.
struct TEmissao {
  std::vector<std::string> situacoes;
  std::string protocolo = "PROT-1";
  bool erro = false;
  TmodoEnvio modo = meLoteAssincrono;
  std::vector<std::string> lotesConsultados;

  void Responder(TProvedorGravador& p, const std::string& entrada) {
    if (entrada == "Emite") {
      TNFSeEmiteResponse& e = p.EmiteResponse();
      if (e.ModoEnvio == meAutomatico) e.ModoEnvio = modo;
      e.Protocolo = protocolo;
      if (erro) e.Erros.New().Codigo = "E160";
    } else if (entrada == "ConsultaSituacao") {
      const auto i = static_cast<std::size_t>(p.Vezes("ConsultaSituacao") - 1);
      p.ConsultaSituacaoResponse().Situacao = i < situacoes.size() ? situacoes[i] : "";
    } else if (entrada == "ConsultaLoteRps") {
      lotesConsultados.push_back(p.ConsultaLoteRpsResponse().NumeroLote);
    }
  }
};

struct TEmissaoBH : TComponenteBH {
  explicit TEmissaoBH(std::function<void(TProvedorGravador&)> aoCriar = {})
      : TComponenteBH(std::move(aoCriar)) {
    Provedor().AoChamar = [this](TProvedorGravador& p, const std::string& e) {
      emissao.Responder(p, e);
    };
    nfse.SetDANFSE(&danfse);
    TNotaFiscal& confirmada = nfse.NotasFiscais().New();
    confirmada.Confirmada = true;
    nfse.NotasFiscais().New();  // not confirmed
  }
  ~TEmissaoBH() { nfse.SetDANFSE(nullptr); }

  int Consultas(const char* entrada) { return Provedor().Vezes(entrada); }

  TEmissao emissao;
  teste::TDANFSeGravador danfse;
};

TEST(ComponenteNFSe, EmitirConsultaASituacaoAteOFinal) {
  TEmissaoBH t([](TProvedorGravador& p) { p.ConfigGeral().ConsultaSitLote = true; });
  dfe::TWebServicesConf& ws = t.nfse.Configuracoes().WebServices();
  ws.SetTentativas(5);
  ws.SetIntervaloTentativas(500);
  ws.SetAguardarConsultaRet(250);
  t.emissao.situacoes = {"1", "2", "4"};
  t.nfse.Emitir("15");
  EXPECT_EQ(t.ws().Emite.NumeroLote, "15");
  EXPECT_EQ(t.Consultas("ConsultaSituacao"), 3);
  EXPECT_EQ(t.ws().ConsultaSituacao.Protocolo, "PROT-1");
  EXPECT_EQ(t.ws().ConsultaSituacao.NumeroLote, "15");
  // The interval is at least 1000 ms; the batch query follows with no wait of its own.
  EXPECT_EQ(t.Esperas, (std::vector<uint32_t>{250, 1000, 1000}));
  EXPECT_EQ(t.Consultas("ConsultaLoteRps"), 1);
  EXPECT_EQ(t.emissao.lotesConsultados, std::vector<std::string>{""});
  ASSERT_EQ(t.danfse.Impressoes.size(), 1u);  // only the confirmed note
  EXPECT_EQ(t.danfse.Impressoes[0].nfse, &t.nfse.NotasFiscais().Items(0).NFSe());
  EXPECT_EQ(t.danfse.Impressoes[0].provedor, proWebISS);
  EXPECT_EQ(t.danfse.Impressoes[0].producao, snNao);
}

TEST(ComponenteNFSe, EmitirContaSituacaoQueNaoENumeroComoZero) {
  TEmissaoBH t([](TProvedorGravador& p) { p.ConfigGeral().ConsultaSitLote = true; });
  t.nfse.Configuracoes().WebServices().SetTentativas(2);
  t.emissao.situacoes = {"abc", "abc", "abc"};
  t.nfse.Emitir("15");
  EXPECT_EQ(t.Consultas("ConsultaSituacao"), 2);
}

TEST(ComponenteNFSe, EmitirComErroNemConsultaNemImprime) {
  TEmissaoBH t([](TProvedorGravador& p) { p.ConfigGeral().ConsultaSitLote = true; });
  t.emissao.erro = true;
  t.nfse.Emitir("15", meAutomatico, true);
  EXPECT_EQ(t.Provedor().Chamadas, std::vector<std::string>{"Emite"});
  EXPECT_TRUE(t.danfse.Impressoes.empty());
  EXPECT_TRUE(t.Esperas.empty());
}

TEST(ComponenteNFSe, EmitirSincronoNaoConsultaMasImprime) {
  TEmissaoBH t([](TProvedorGravador& p) { p.ConfigGeral().ConsultaSitLote = true; });
  t.emissao.situacoes = {"4"};
  t.nfse.Emitir("15", meLoteSincrono, true);
  EXPECT_EQ(t.Provedor().Chamadas, std::vector<std::string>{"Emite"});
  EXPECT_EQ(t.danfse.Impressoes.size(), 1u);
  // The own API is polled whatever the mode.
  t.nfse.Configuracoes().Geral().SetAPIPropria(true);
  t.nfse.Emitir("16", meLoteSincrono, false);
  EXPECT_EQ(t.Consultas("ConsultaSituacao"), 1);
  EXPECT_EQ(t.danfse.Impressoes.size(), 1u);  // aImprimir false
}

TEST(ComponenteNFSe, EmitirSoComConsultaDoLote) {
  for (bool usarNumero : {false, true}) {
    SCOPED_TRACE(usarNumero);
    TEmissaoBH t([usarNumero](TProvedorGravador& p) {
      p.ConfigMsgDados().UsarNumLoteConsLote = usarNumero;
    });
    t.nfse.Configuracoes().WebServices().SetAguardarConsultaRet(300);
    t.nfse.Emitir("15");
    EXPECT_EQ(t.Consultas("ConsultaSituacao"), 0);
    EXPECT_EQ(t.Esperas, std::vector<uint32_t>{300});
    EXPECT_EQ(t.emissao.lotesConsultados, std::vector<std::string>{usarNumero ? "15" : ""});
    EXPECT_EQ(t.ws().ConsultaLoteRps.Protocolo, "PROT-1");
  }
}

TEST(ComponenteNFSe, EmitirSemConsultaConfiguradaOuSemLote) {
  TEmissaoBH t;
  t.nfse.Configuracoes().Geral().SetConsultaLoteAposEnvio(false);
  t.nfse.Emitir("15");
  EXPECT_EQ(t.Consultas("ConsultaLoteRps"), 0);
  t.nfse.Configuracoes().Geral().SetConsultaLoteAposEnvio(true);
  t.emissao.protocolo = "";
  t.nfse.Emitir("");  // neither protocol nor batch number
  EXPECT_EQ(t.Consultas("ConsultaLoteRps"), 0);
}

TEST(ComponenteNFSe, ImpressaoPassaPeloStatus) {
  TEmissaoBH t;
  std::vector<TStatusRUViNFSe> estados;
  t.nfse.SetOnStatusChange([&] { estados.push_back(t.nfse.Status()); });
  t.nfse.Emitir("15", meLoteSincrono);
  EXPECT_EQ(estados, (std::vector<TStatusRUViNFSe>{stNFSeImprimir, stNFSeIdle}));
  t.nfse.SetStatus(stNFSeIdle);  // the same value: no event
  EXPECT_EQ(estados.size(), 2u);
}

// ---- Cancellation and substitution -------------------------------------------------------------

TEST(ComponenteNFSe, CancelarComChaveEConsultaDepois) {
  TComponenteBH t;
  std::vector<TInfCancelamento> pedidos;
  t.Provedor().AoChamar = [&](TProvedorGravador& p, const std::string& e) {
    if (e == "CancelaNFSe") pedidos.push_back(p.CancelaNFSeResponse().InfCancelamento);
  };
  TInfCancelamento inf;
  // Characters 22 to 30 of the key hold the number.
  inf.ChaveNFSe = "310620021234567800019" "000000123" "25031234567890123456";
  inf.MotCancelamento = "Erro na\r\nemissão\tnº 5 €";
  inf.NumeroLote = "L1";
  t.nfse.CancelarNFSe(inf);
  EXPECT_EQ(inf.CodMunicipio, 3106200);  // the caller's record takes the municipality
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].NumeroNFSe, "000000123");
  EXPECT_EQ(pedidos[0].CodMunicipio, 3106200);
  EXPECT_EQ(pedidos[0].MotCancelamento, "Erro na;emissao no 5  ");
  EXPECT_EQ(t.Provedor().Chamadas, (std::vector<std::string>{"CancelaNFSe", "ConsultaNFSe"}));
  const TInfConsultaNFSe& q = t.ws().ConsultaNFSe.InfConsultaNFSe;
  EXPECT_EQ(q.tpConsulta, tcPorNumero);
  EXPECT_EQ(q.NumeroIniNFSe, "000000123");
  EXPECT_EQ(q.NumeroFinNFSe, "000000123");
  EXPECT_EQ(q.NumeroLote, "L1");
  EXPECT_EQ(q.Pagina, 1);
}

TEST(ComponenteNFSe, ConsultaDepoisDoCancelamentoSegueAConfiguracao) {
  TComponenteBH faixa([](TProvedorGravador& p) { p.ConfigGeral().ConsultaPorFaixa = true; });
  TInfCancelamento inf;
  inf.NumeroNFSe = "77";
  faixa.nfse.CancelarNFSe(inf);
  EXPECT_EQ(faixa.ws().ConsultaNFSe.InfConsultaNFSe.tpConsulta, tcPorFaixa);

  TComponenteBH sem;
  sem.nfse.Configuracoes().Geral().SetConsultaAposCancelar(false);
  sem.nfse.CancelarNFSe(inf);
  EXPECT_EQ(sem.Provedor().Chamadas, std::vector<std::string>{"CancelaNFSe"});
}

TEST(ComponenteNFSe, SubstituirConfereAntes) {
  TComponenteBH t;
  EXPECT_EQ(Erro([&] { t.nfse.SubstituirNFSe("", "1", "2"); }),
            "ERRO: Numero da NFS-e não informada");
  EXPECT_EQ(Erro([&] { t.nfse.SubstituirNFSe("10", "1", ""); }),
            "ERRO: Código de Cancelamento não informado");
  EXPECT_EQ(Erro([&] { t.nfse.SubstituirNFSe("10", "1", "2"); }),
            "ERRO: Nenhum RPS adicionado ao Lote");
  EXPECT_TRUE(t.Provedor().Chamadas.empty());

  t.nfse.NotasFiscais().New();
  t.nfse.SubstituirNFSe("10", "S1", "2", "Valor\nerrado", "L5", "CV", "11");
  const TInfCancelamento& inf = t.ws().SubstituiNFSe.InfCancelamento;
  EXPECT_EQ(inf.NumeroNFSe, "10");
  EXPECT_EQ(inf.SerieNFSe, "S1");
  EXPECT_EQ(inf.CodCancelamento, "2");
  EXPECT_EQ(inf.MotCancelamento, "Valor;errado");
  EXPECT_EQ(inf.NumeroLote, "L5");
  EXPECT_EQ(inf.CodVerificacao, "CV");
  EXPECT_EQ(inf.NumeroNFSeSubst, "11");
  EXPECT_EQ(inf.CodMunicipio, 3106200);
  EXPECT_EQ(t.Provedor().Chamadas, std::vector<std::string>{"SubstituiNFSe"});
}

TEST(ComponenteNFSe, SubstituirComErroTratadoNoLogSegue) {
  TComponenteBH t;
  std::vector<std::string> log;
  t.nfse.SetOnGerarLog([&](const std::string& linha, bool& tratado) {
    log.push_back(linha);
    tratado = true;
  });
  TInfCancelamento inf;
  inf.NumeroNFSe = "10";
  inf.CodCancelamento = "1";
  inf.CodMunicipio = 3550308;
  t.nfse.SubstituirNFSe(inf);
  EXPECT_EQ(log, std::vector<std::string>{"ERRO: ERRO: Nenhum RPS adicionado ao Lote"});
  EXPECT_EQ(t.ws().SubstituiNFSe.InfCancelamento.CodMunicipio, 3550308);
  EXPECT_EQ(t.Provedor().Chamadas, std::vector<std::string>{"SubstituiNFSe"});
}

// ---- Names, integrity, link ----------------------------------------------------------------------

TEST(ComponenteNFSe, IdentificadorDoArquivo) {
  TComponenteBH t;
  TNFSe n;
  n.Numero = "123";
  n.SeriePrestacao = "A";
  EXPECT_EQ(t.nfse.GetNumID(&n), "123A");
  // Only letters, digits, "-" and "_": a series never leads out of the folder.
  n.SeriePrestacao = "../x";
  EXPECT_EQ(t.nfse.GetNumID(&n), "123x");
  n.Numero.clear();
  n.IdentificacaoRps.Numero = "55";
  n.IdentificacaoRps.Serie = "R-1";
  EXPECT_EQ(t.nfse.GetNumID(&n), "55R-1");
  // A national NFS-e: the digits of its Id, or the plain name when it has none.
  n.infNFSe.nNFSe = "9";
  n.infNFSe.ID = "NFS31062001234567800019500000000000000925031234567890";
  EXPECT_EQ(t.nfse.GetNumID(&n), "31062001234567800019500000000000000925031234567890");
  n.infNFSe.ID = "NFS";
  EXPECT_EQ(t.nfse.GetNumID(&n), "55R-1");
  EXPECT_EQ(Erro([&] { t.nfse.GetNumID(nullptr); }),
            "Não foi informado o objeto TNFSe para gerar a chave!");

  TNFSe longo;
  longo.Numero = "123";
  longo.DataEmissao = rtl::EncodeDate(2024, 3, 10);
  longo.Prestador.IdentificacaoPrestador.CpfCnpj = "12.345.678/0001-95";
  t.nfse.Configuracoes().Arquivos().SetNomeLongoNFSe(true);
  t.nfse.Configuracoes().WebServices().SetUF("MG");
  EXPECT_EQ(t.nfse.GetNumID(&longo), "312403123456780001955600000000000012" "3");
}

std::string Executar(const std::string& comando) {
  std::string saida;
  if (FILE* p = popen(comando.c_str(), "r")) {
    char buffer[512];
    while (fgets(buffer, sizeof buffer, p)) saida += buffer;
    pclose(p);
  }
  return saida;
}

TEST(ComponenteNFSe, IntegridadeConfereComOpenSSL) {
  TComponenteBH t;
  t.nfse.Configuracoes().Geral().SetSSLLib(dfe::libOpenSSL);
  t.nfse.Configuracoes().Geral().Emitente().WSChaveAcesso = "CHAVE-123";
  const std::string xml = "<Rps>\r\n  <Numero>1</Numero>\r\n  <Nome>São</Nome>\r\n</Rps>";
  const std::string hash = t.nfse.GerarIntegridade(xml);
  ASSERT_EQ(hash.size(), 128u);
  EXPECT_EQ(hash.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(t.nfse.GerarIntegridade("<Rps><Numero>1</Numero><Nome>São</Nome></Rps>"), hash);

  // The printable ASCII characters of the XML, then the key.
  const std::string arquivo = t.pasta.File("integridade.txt");
  qvtest::WriteFile(arquivo, "<Rps><Numero>1</Numero><Nome>So</Nome></Rps>CHAVE-123");
  const std::string openssl = Executar("openssl dgst -sha512 -r '" + arquivo + "' 2>/dev/null");
  if (openssl.empty()) GTEST_SKIP() << "openssl command not found";
  EXPECT_EQ(openssl.substr(0, 128), hash);
}

TEST(ComponenteNFSe, LinkDaPrimeiraNota) {
  TComponenteBH t;
  t.nfse.Configuracoes().WebServices().SetAmbiente(dfe::taProducao);
  TNFSe& n = t.nfse.NotasFiscais().New().NFSe();
  n.DataEmissao = rtl::EncodeDateTime(2025, 3, 5, 14, 30, 0, 0);
  EXPECT_EQ(t.nfse.LinkNFSe("12", "CV"), "https://bhissdigital.exemplo/nota?n=12&d=05/03/2025");
  t.nfse.Configuracoes().WebServices().SetAmbiente(dfe::taHomologacao);
  EXPECT_EQ(t.nfse.LinkNFSe("12", "CV"), "");  // no homologation template
}

// ---- Links to the printed form and the mail -------------------------------------------------------

TEST(ComponenteNFSe, LigacaoComOFormularioImpresso) {
  TRUViNFSeX c;
  teste::TDANFSeGravador a, b;
  c.SetDANFSE(&a);
  EXPECT_EQ(a.RUViNFSe(), &c);
  c.SetDANFSE(&a);
  EXPECT_EQ(c.DANFSE(), &a);
  c.SetDANFSE(&b);
  EXPECT_EQ(a.RUViNFSe(), nullptr);
  EXPECT_EQ(b.RUViNFSe(), &c);
  {
    auto passageiro = std::make_unique<teste::TDANFSeGravador>();
    c.SetDANFSE(passageiro.get());
  }
  EXPECT_EQ(c.DANFSE(), nullptr);  // freeing the linked form leaves DANFSE empty
  EXPECT_EQ(b.RUViNFSe(), nullptr);
}

TEST(ComponenteNFSe, EmailVoltaAoOciosoMesmoComFalha) {
  TRUViNFSeX c;
  std::vector<TStatusRUViNFSe> estados;
  c.SetOnStatusChange([&] { estados.push_back(c.Status()); });
  EXPECT_EQ(Erro([&] { c.EnviarEmail("a@b.c", "Nota"); }), "Componente ZORiDudi não associado");
  EXPECT_EQ(estados, (std::vector<TStatusRUViNFSe>{stNFSeEmail, stNFSeIdle}));

  teste::TMailGravador mail;
  c.SetMAIL(&mail);
  c.EnviarEmail("a@b.c", "Nota");
  EXPECT_EQ(mail.Envios, 1);
  EXPECT_EQ(mail.Para, std::vector<std::string>{"a@b.c"});
  EXPECT_EQ(c.Status(), stNFSeIdle);
  c.SetMAIL(nullptr);
}

}  // namespace
}  // namespace nfse
