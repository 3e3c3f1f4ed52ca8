// The receipt printer on a TCP port (a printer's raw port 9100), against the local sink.
#include "platform/posprinter/pos_printer.h"

#include <gtest/gtest.h>

#include "platform/posprinter/tests/escpos_decodificador.h"
#include "tests/peers/tcp_sink.h"

namespace {

TEST(PosPrinterRede, CupomChegaPelaPortaTcp) {
  qvtest::TTcpSink sink;
  posprinter::TRUViPosPrinter p;
  p.SetModelo(posprinter::ppEscPosEpson);
  p.SetPorta(sink.Address());
  p.ControlePorta = true;  // one connection per print
  p.Buffer.Add("</ce><n>CUPOM 1</n>");
  p.Imprimir("", false, true, true, 2);
  p.Buffer.Add("CUPOM 2</corte>");
  p.Imprimir();
  const auto recebidos = sink.Received(2);
  ASSERT_EQ(recebidos.size(), 2u);
  const auto um = qvtest::escpos::Decodificar(recebidos[0]);
  EXPECT_EQ(um.Texto(), "CUPOM 1\nCUPOM 1\n");
  EXPECT_EQ(um.Conta("inicializar"), 2);
  const auto dois = qvtest::escpos::Decodificar(recebidos[1]);
  EXPECT_EQ(dois.Conta("corte"), 1);

  // Without port control the connection stays open until the driver is deactivated.
  posprinter::TRUViPosPrinter q;
  q.SetModelo(posprinter::ppEscPosEpson);
  q.SetPorta(sink.Address());
  q.Ativar();
  q.Imprimir("A");
  q.Imprimir("B");
  q.Desativar();
  const auto todos = sink.Received(3);
  ASSERT_EQ(todos.size(), 3u);
  EXPECT_EQ(qvtest::escpos::Decodificar(todos[2]).Texto(), "AB");
}

TEST(PosPrinterRede, PortaRecusadaDizACausa) {
  qvtest::TTcpSink sink;
  const std::string endereco = sink.Address();
  sink.Stop();
  posprinter::TRUViPosPrinter p;
  p.SetModelo(posprinter::ppEscPosEpson);
  p.SetPorta(endereco);
  p.TimeOut = 2000;
  try {
    p.Ativar();
    FAIL() << "conectou";
  } catch (const posprinter::EPosPrinter& e) {
    EXPECT_EQ(std::string(e.what()), "Erro ao abrir a porta " + endereco + ": Connection refused");
  }
}

}  // namespace
