// The event and voiding printouts of the banded DANFE: blocks by event type, texts from the
// event's key, the PDF's document information and footers, judged by poppler and zbar.
#include "printing/banded/da_evento_rl.h"

#include <gtest/gtest.h>

#include <string>

#include "fiscal/nfe/ws/inut.h"
#include "platform/rtl/files.h"
#include "printing/banded/banded_internal.h"
#include "printing/banded/da_inut_rl.h"
#include "printing/banded/danfe_rl.h"
#include "printing/tests/notas_teste.h"

namespace {

using printing::TRUViNFeDANFeRL;
using printing::teste::PdfInfo;
using printing::teste::Junto;
using printing::teste::PdfTexto;

struct Evento : ::testing::Test {
  qvtest::TTempDir dir;
  nfe::TRUViNFe componente;
  TRUViNFeDANFeRL danfe;
  nfe::TNFe nota = printing::teste::NotaAutorizada(2, 1234);

  Evento() {
    danfe.SetRUViNFe(&componente);
    danfe.SetPathPDF(dir.Path() + "/pdf/");
    nota.Dest.xNome = "Acme";
    nota.Total.ICMSTot.vNF = 1234.5;
    nota.Ide.dEmi = rtl::EncodeDateTime(2024, 3, 5, 10, 0, 0, 0);
  }

  std::string Pdf(const nfe::TInfEventoCollectionItem& e, const nfe::TNFe* n, const std::string& nome) {
    const std::string f = dir.File(nome);
    printing::TfrlDANFeEventoRL::SalvarPDF(danfe, e, n, f);
    return f;
  }
};

TEST_F(Evento, CartaDeCorrecaoSemNota) {
  nfe::TInfEventoCollectionItem& e = printing::teste::Evento(componente, nota, dfe::teCCe);
  e.InfEvento.detEvento.descEvento = "Carta de Correção";
  e.InfEvento.detEvento.xCorrecao = "Onde se lê 10 unidades|leia-se 12 unidades";
  e.InfEvento.detEvento.SetxCondUso("Condição: I - um; item: II - dois; nota: V - cinco");
  const std::string pdf = Pdf(e, nullptr, "cce.pdf");
  const std::string t = PdfTexto(pdf);
  const std::string j = Junto(t);
  // The note block from the key alone.
  const std::string chave = dfe::ChaveSemPrefixo(nota.infNFe.ID);
  for (const std::string& s : {std::string("NOTA FISCAL ELETRÔNICA"), std::string("55"), std::string("001"),
                               std::string("000.001.234"), std::string("05/24"), dfe::SepararChaveEmBlocos(chave),
                               std::string("CONDIÇÕES DE USO"), std::string("CORREÇÃO"), std::string("110110"),
                               std::string("135 - Evento registrado e vinculado a NF-e"),
                               std::string("11/05/2024 09:00:05"), std::string("PRODUÇÃO")}) {
    SCOPED_TRACE(s);
    EXPECT_NE(j.find(s), std::string::npos);
  }
  EXPECT_EQ(t.find("EMITENTE"), std::string::npos);
  EXPECT_EQ(t.find("JUSTIFICATIVA"), std::string::npos);
  // Each ": I" starts a line ("II" too), ": V" stays; the letter's line breaks are kept.
  EXPECT_NE(t.find("Condição:\n"), std::string::npos) << t;
  EXPECT_NE(t.find("item:\n"), std::string::npos);
  EXPECT_NE(t.find("nota: V - cinco"), std::string::npos);
  EXPECT_NE(t.find("Onde se lê 10 unidades\n"), std::string::npos);
  EXPECT_NE(printing::teste::CodigosNaPagina(pdf).find("CODE-128:" + chave), std::string::npos);
}

TEST_F(Evento, BlocosPorTipoEDadosDoDocumento) {
  nfe::TInfEventoCollectionItem& c = printing::teste::Evento(componente, nota, dfe::teManifDestCiencia);
  c.RetInfEvento.cStat = 0;
  c.RetInfEvento.dhRegEvento = 0;
  const std::string pdf = Pdf(c, &nota, "ciencia.pdf");
  const std::string t = PdfTexto(pdf);
  EXPECT_NE(t.find("JUSTIFICATIVA"), std::string::npos);
  EXPECT_EQ(t.find("CORREÇÃO"), std::string::npos);
  EXPECT_NE(t.find("EMITENTE"), std::string::npos);
  EXPECT_NE(t.find("DESTINATÁRIO / REMETENTE"), std::string::npos);
  EXPECT_EQ(t.find("Evento registrado"), std::string::npos);  // no status without cStat
  const std::string info = PdfInfo(pdf);
  EXPECT_NE(info.find("Evento - Nota fiscal nº 000.001.234"), std::string::npos);
  EXPECT_NE(info.find("Número:000.001.234; Data de emissão: 05/03/2024; Destinatário: Acme; CNPJ: " +
                      nota.Dest.CNPJCPF + "; Valor total: 1.234,50"),
            std::string::npos)
      << info;
  danfe.FormatarNumeroDocumento = false;
  nfe::TInfEventoCollectionItem& can = printing::teste::Evento(componente, nota, dfe::teCancelamento);
  const std::string pc = Pdf(can, &nota, "canc.pdf");
  EXPECT_NE(PdfInfo(pc).find("Evento - Nota fiscal nº 1234"), std::string::npos);
  EXPECT_NE(PdfTexto(pc).find("Cancelamento por erro de digitacao do pedido"), std::string::npos);
  // EPEC: its own title and the values of its description.
  nfe::TInfEventoCollectionItem& ep = printing::teste::Evento(componente, nota, dfe::teEPECNFe);
  ep.InfEvento.detEvento.vNF = 1234567.891;
  const std::string te = Junto(PdfTexto(Pdf(ep, &nota, "epec.pdf")));
  EXPECT_NE(te.find("EVENTO PRÉVIO DE EMISSÃO EM CONTINGÊNCIA - EPEC"), std::string::npos);
  EXPECT_NE(te.find("Valor da Nota : 1.234.567,89"), std::string::npos);
  // Footers: the system text at the right, the user's line at the left; neither when empty.
  danfe.Sistema = "Sistema X";
  danfe.Usuario = "Operador";
  EXPECT_NE(Junto(PdfTexto(Pdf(can, &nota, "rodape.pdf"))).find("Sistema X"), std::string::npos);
  danfe.Sistema.clear();
  danfe.Usuario.clear();
  const std::string vazio = PdfTexto(Pdf(can, &nota, "sem-rodape.pdf"));
  EXPECT_EQ(vazio.find("DATA / HORA DA IMPRESSÃO"), std::string::npos);
  EXPECT_THROW(printing::TfrlDANFeEventoRL::SalvarPDF(danfe, can, &nota, " "), dfe::ERUViDFeException);
}

TEST_F(Evento, Inutilizacao) {
  nfe::TinutNFe& inut = componente.InutNFe();
  inut.ID = "ID35241122233300018155001000000010000000020";
  nfe::TRetInutNFe& ret = inut.RetInutNFe;
  ret.cUF = 35;
  ret.tpAmb = dfe::taHomologacao;
  ret.ano = 24;
  ret.Modelo = 55;
  ret.Serie = 1;
  ret.nNFIni = 10;
  ret.nNFFin = 20;
  ret.cStat = 102;
  ret.xMotivo = "Inutilizacao de numero homologado";
  ret.nProt = "135240000077777";
  ret.dhRecbto = rtl::EncodeDateTime(2024, 5, 12, 8, 0, 0, 0);
  ret.xJust = "Falha no sistema|numeros pulados";
  danfe.Sistema.clear();
  danfe.FormatarNumeroDocumento = false;
  danfe.ImprimirINUTILIZACAOPDF(&nota);
  const std::string pdf = danfe.ArquivoPDF();
  EXPECT_EQ(pdf, dir.Path() + "/pdf/35241122233300018155001000000010000000020-procInutNFe.pdf");
  const std::string t = Junto(PdfTexto(pdf));
  for (const char* s : {"INUTILIZAÇÃO DE NUMERAÇÃO DA NF-E", "HOMOLOGAÇÃO - SEM VALOR FISCAL", "10 a 20",
                        "102 - Inutilizacao de numero homologado", "135240000077777 12/05/2024 08:00:00",
                        "Falha no sistema numeros pulados", "Desenvolvido por Projeto RUVi"}) {
    SCOPED_TRACE(s);
    EXPECT_NE(t.find(s), std::string::npos);
  }
  const std::string info = PdfInfo(pdf);
  EXPECT_NE(info.find("Inutilização - Nota fiscal nº 000.001.234"), std::string::npos);
  EXPECT_NE(info.find("Destinatário: Acme; CNPJ: " + nota.Dest.CNPJCPF), std::string::npos);
  EXPECT_EQ(info.find("Valor total"), std::string::npos);
  danfe.Usuario = "Operador";
  danfe.ImprimirINUTILIZACAOPDF(nullptr);
  EXPECT_NE(Junto(PdfTexto(danfe.ArquivoPDF())).find("Operador"), std::string::npos);
}

}  // namespace
