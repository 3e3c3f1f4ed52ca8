// The request's readers: an event XML (file or text, with or without byte-order mark) and
// the event INI with its numbered sections, defaults and refusals.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "fiscal/cte/eventos/env_evento_cte.h"
#include "fiscal/cte/tests/cte_exemplos.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "tests/support/test_support.h"

namespace cte {
namespace {

using exemplos::Fixture;

constexpr const char* kChaveLeitura = "35250111222333000181570010000001231123456780";

std::string MensagemLeitura(const std::function<void()>& f) {
  try {
    f();
  } catch (const rtl::Exception& e) {
    return e.Message;
  }
  return "sem erro";
}

// ---- XML -------------------------------------------------------------------------------------

TEST(LeituraPedido, EventoProcessadoComMarcaDeOrdemDosBytes) {
  const std::string xml = "\xEF\xBB\xBF" + Fixture("eventos/proc_evento_cte_canc.xml");
  TEventoCTe pedido;
  ASSERT_TRUE(pedido.LerXMLFromString(xml));
  const TInfEventoCollectionItem& item = pedido.Evento().Items(0);
  EXPECT_EQ(item.XML, xml);
  EXPECT_EQ(item.InfEvento.chCTe, kChaveLeitura);
  EXPECT_EQ(item.InfEvento.tpEvento, dfe::teCancelamento);
  EXPECT_EQ(item.InfEvento.detEvento.xJust, "Cancelamento solicitado pelo usuario");
  EXPECT_EQ(item.InfEvento.detEvento.xCondUso(), kCondicaoUsoCCe);
  EXPECT_EQ(item.RetInfEvento.cStat, 135);
  EXPECT_EQ(item.RetInfEvento.nProt, "135250000000099");
  EXPECT_EQ(item.signature.URI, std::string("#ID110111") + kChaveLeitura + "001");

  qvtest::TTempDir pasta;
  qvtest::WriteFile(pasta.File("evento.xml"), xml);
  ASSERT_TRUE(pedido.LerXML(pasta.File("evento.xml")));
  EXPECT_EQ(pedido.Evento().Count(), 2);
  EXPECT_EQ(MensagemLeitura([&] { pedido.LerXML(pasta.File("nada.xml")); }),
            "Arquivo: " + pasta.File("nada.xml") + " não encontrado.");
}

TEST(LeituraPedido, RespostaSoPreencheOResultado) {
  TEventoCTe pedido;
  ASSERT_TRUE(pedido.LerXMLFromString(Fixture("eventos/ret_evento_cte_135.xml")));
  const TInfEventoCollectionItem& item = pedido.Evento().Items(0);
  EXPECT_EQ(item.RetInfEvento.cStat, 135);
  EXPECT_EQ(item.InfEvento.cOrgao(), 0);
  EXPECT_EQ(item.InfEvento.chCTe, "");
  EXPECT_EQ(item.InfEvento.detEvento.xCondUso(), kCondicaoUsoCCe);
  // A text that does not parse still appends its item.
  EXPECT_FALSE(pedido.LerXMLFromString("<eventoCTe"));
  EXPECT_EQ(pedido.Evento().Count(), 2);
}

// ---- INI -------------------------------------------------------------------------------------

TEST(LeituraPedido, SecoesNumeradasEPadroes) {
  TEventoCTe pedido;
  ASSERT_TRUE(pedido.LerFromIni(
      "[EVENTO]\nidLote=77\n"
      "[EVENTO001]\nchCTe=" + std::string(kChaveLeitura) + "\ntpEvento=110111\nnProt=135250000000001\n"
      "xJust=Cancelamento solicitado\ndhEvento=16/01/2025 09:00:00\n"
      "[EVENTO003]\nchCTe=" + kChaveLeitura + "\ntpEvento=110111\n"));
  ASSERT_EQ(pedido.Evento().Count(), 1);
  EXPECT_EQ(pedido.idLote(), 77);
  const TInfEvento& e = pedido.Evento().Items(0).InfEvento;
  EXPECT_EQ(e.tpEvento, dfe::teCancelamento);
  EXPECT_EQ(e.nSeqEvento, 1);
  EXPECT_EQ(e.cOrgao(), 35);
  EXPECT_EQ(e.dhEvento, rtl::EncodeDateTime(2025, 1, 16, 9, 0, 0, 0));
  EXPECT_EQ(e.detEvento.nProt, "135250000000001");
  EXPECT_EQ(e.detEvento.xCondUso(), kCondicaoUsoCCe);

  ASSERT_TRUE(pedido.LerFromIni("[EVENTO001]\nchCTe=FIM\n"));
  EXPECT_EQ(pedido.Evento().Count(), 0);
}

TEST(LeituraPedido, CartasDeCorrecaoEEPEC) {
  TEventoCTe pedido;
  ASSERT_TRUE(pedido.LerFromIni(
      "[EVENTO001]\nchCTe=A\ntpEvento=110110\n[EVENTO002]\nchCTe=B\ntpEvento=110110\n"
      "[DETEVENTO001]\ngrupoAlterado=compl\ncampoAlterado=xObs\nvalorAlterado=X\nnroItemAlterado=2\n"
      "[DETEVENTO002]\ngrupoAlterado=ide\ncampoAlterado=natOp\nvalorAlterado=Y\n"
      "[EVENTO003]\nchCTe=C\ntpEvento=110113\nvTPrest=1.500,75\ndhEmi=2025-01-16T08:30:00-03:00\n"
      "[EVENTO004]\nchCTe=D\ntpEvento=110113\n"
      "[TOMADOR]\nUF=RJ\nCNPJCPF=12345678909\n"));
  ASSERT_EQ(pedido.Evento().Count(), 4);
  for (int i = 0; i < 2; ++i) {
    const TInfCorrecaoCollection& c = pedido.Evento().Items(i).InfEvento.detEvento.infCorrecao;
    ASSERT_EQ(c.Count(), 2);
    EXPECT_EQ(c.Items(0).nroItemAlterado, 2);
    EXPECT_EQ(c.Items(1).campoAlterado, "natOp");
  }
  const TDetEvento& epec = pedido.Evento().Items(2).InfEvento.detEvento;
  EXPECT_EQ(epec.vTPrest, rtl::Currency(1500.75));
  EXPECT_EQ(epec.modal, dfe::mdRodoviario);
  EXPECT_EQ(epec.toma, tmExpedidor);
  EXPECT_EQ(epec.dhEmi, rtl::EncodeDateTime(2025, 1, 16, 8, 30, 0, 0));
  EXPECT_EQ(pedido.Evento().Items(3).InfEvento.detEvento.CNPJCPF, "12345678909");
}

TEST(LeituraPedido, DocumentosDaGTVEEntregas) {
  TEventoCTe pedido;
  ASSERT_TRUE(pedido.LerFromIni(
      "[EVENTO001]\nchCTe=A\ntpEvento=110170\n"
      "[infGTV001]\nnDoc=1\nqCarga=2,5\n[infEspecie001001]\ntpEspecie=2\nvEspecie=10.5\n"
      "[rem001]\nCNPJCPF=11444777000161\nUF=SP\n[dest001]\nCNPJCPF=12345678909\n"
      "[infGTV002]\nnDoc=2\n"
      "[EVENTO002]\nchCTe=B\ntpEvento=110190\n"
      "[infEntrega0001]\nchNFe=K1\n[infEntrega0002]\nchNFe=K2\n"));
  const TInfGTVCollection& gtv = pedido.Evento().Items(0).InfEvento.detEvento.infGTV;
  ASSERT_EQ(gtv.Count(), 2);
  EXPECT_EQ(gtv.Items(0).qCarga, rtl::Currency(2.5));
  ASSERT_EQ(gtv.Items(0).infEspecie.Count(), 1);
  EXPECT_EQ(gtv.Items(0).infEspecie.Items(0).tpEspecie, teCheque);
  EXPECT_EQ(gtv.Items(0).rem.UF, "SP");
  EXPECT_EQ(gtv.Items(0).dest.CNPJCPF, "12345678909");
  EXPECT_EQ(gtv.Items(1).infEspecie.Count(), 0);
  EXPECT_EQ(gtv.Items(1).rem.CNPJCPF, "");
  const TDetEvento& ie = pedido.Evento().Items(1).InfEvento.detEvento;
  EXPECT_EQ(ie.tpMotivo, tmNaoEncontrado);
  EXPECT_EQ(ie.infEntrega.Count(), 2);
}

TEST(LeituraPedido, RecusasDoINI) {
  TEventoCTe pedido;
  pedido.Evento().New();
  EXPECT_EQ(MensagemLeitura([&] { pedido.LerFromIni(""); }), "String INI informada não é válida.");
  EXPECT_EQ(MensagemLeitura([&] { pedido.LerFromIni("<eventoCTe/>"); }), "String INI informada não é válida.");
  EXPECT_EQ(MensagemLeitura([&] { pedido.LerFromIni(std::string(300, 'a')); }),
            "String INI informada não é válida.");
  EXPECT_EQ(MensagemLeitura([&] { pedido.LerFromIni("/nao/existe.ini"); }),
            "Arquivo: /nao/existe.ini não encontrado.");
  EXPECT_EQ(pedido.Evento().Count(), 1);  // a bad argument leaves the events
  EXPECT_THROW(pedido.LerFromIni("[EVENTO001]\nchCTe=A\ndhEvento=ontem\n"), rtl::EConvertError);

  qvtest::TTempDir pasta;
  qvtest::WriteFile(pasta.File("evento.ini"), "[EVENTO001]\nchCTe=A\ntpEvento=110111\n");
  ASSERT_TRUE(pedido.LerFromIni(pasta.File("evento.ini")));
  EXPECT_EQ(pedido.Evento().Count(), 1);
}

}  // namespace
}  // namespace cte
