#include "fiscal/cte/model/cte.h"

#include <gtest/gtest.h>

#include <string>

#include "fiscal/core/gerador.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"

namespace cte {
namespace {

TEST(ModeloCTe, NovoCTeTemTodosOsGruposVaziosEOsPadroes) {
  const TCTe c;
  EXPECT_EQ(c.infCTe.Id, "");
  EXPECT_EQ(c.infCTe.versao, 0);
  EXPECT_EQ(c.ide.indGlobalizado, dfe::tiNao);
  EXPECT_EQ(c.infCteSub.indAlteraToma, dfe::tiNao);
  EXPECT_EQ(c.infCTeNorm.infCteSub.indAlteraToma, dfe::tiNao);
  EXPECT_EQ(c.ide.retira, rtSim);
  EXPECT_EQ(c.ide.toma03.Toma, tmRemetente);
  EXPECT_EQ(c.ide.tpAmb, dfe::taProducao);
  EXPECT_EQ(c.ide.tpEmis, dfe::teNormal);
  EXPECT_EQ(c.ide.tpCTe, tcNormal);
  EXPECT_EQ(c.ide.tpServ, tsNormal);
  EXPECT_EQ(c.ide.modal, dfe::mdRodoviario);
  EXPECT_EQ(c.ide.forPag, fpPago);
  EXPECT_EQ(c.emit.CRT, crtNenhum);
  EXPECT_EQ(c.Compl.Entrega.TipoData, tdSemData);
  EXPECT_EQ(c.Compl.Entrega.TipoHora, thSemHorario);
  EXPECT_EQ(c.imp.ICMS.SituTrib, dfe::cstVazio);
  EXPECT_EQ(c.imp.ICMS.ICMS90.CST, dfe::cstVazio);
  EXPECT_EQ(c.imp.ICMS.ICMSOutraUF.CST, dfe::cstVazio);
  EXPECT_EQ(c.imp.IBSCBS.CST, dfe::cstNenhum);
  EXPECT_EQ(c.imp.IBSCBS.indDoacao, dfe::tieNenhum);
  EXPECT_EQ(c.infCTeNorm.duto.classDuto, tcdNenhum);
  EXPECT_EQ(c.infCTeNorm.duto.tpContratacao, tcNenhum);
  EXPECT_EQ(c.infCTeNorm.rodoOS.infFretamento.tpFretamento, tfNenhum);
  EXPECT_EQ(c.vPrest.vTPrest, rtl::Currency(0));
  EXPECT_EQ(c.procCTe.nProt, "");
  EXPECT_EQ(c.procCTe.Gerador().ArquivoFormatoXML(), "");
  EXPECT_EQ(c.signature.DigestValue, "");

  const int contagens[] = {
      c.ide.infPercurso.Count(), c.ide.gCompraGov.refDFe.Count(), c.Compl.fluxo.pass.Count(),
      c.Compl.ObsCont.Count(), c.Compl.ObsFisco.Count(), c.vPrest.Comp.Count(),
      c.infCTeNorm.infCarga.infQ.Count(), c.infCTeNorm.infDoc.infNF.Count(),
      c.infCTeNorm.infDoc.infNFe.Count(), c.infCTeNorm.infDoc.infOutros.Count(),
      c.infCTeNorm.infDoc.infDCe.Count(), c.infCTeNorm.docAnt.emiDocAnt.Count(),
      c.infCTeNorm.seg.Count(), c.infCTeNorm.rodo.occ.Count(), c.infCTeNorm.rodo.veic.Count(),
      c.infCTeNorm.rodo.lacRodo.Count(), c.infCTeNorm.rodo.moto.Count(),
      c.infCTeNorm.rodo.valePed.Count(), c.infCTeNorm.aereo.peri.Count(),
      c.infCTeNorm.aereo.natCarga.cinfManu.Count(), c.infCTeNorm.aquav.balsa.Count(),
      c.infCTeNorm.aquav.detCont.Count(), c.infCTeNorm.ferrov.ferroEnv.Count(),
      c.infCTeNorm.ferrov.detVag.Count(), c.infCTeNorm.peri.Count(),
      c.infCTeNorm.veicNovos.Count(), c.infCTeNorm.cobr.dup.Count(),
      c.infCTeNorm.infServVinc.infCTeMultimodal.Count(), c.infCTeNorm.infDocRef.Count(),
      c.infCTeNorm.infGTVe.Count(), c.infCteComp10.Count(), c.autXML.Count(),
      c.detGTV.infEspecie.Count(), c.detGTV.infVeiculo.Count(), c.infCarga.infQ.Count(),
      c.det.Count(), c.infModal.rodo.veic.Count(), c.infModal.aereo.peri.Count(),
      c.infModal.aquav.detCont.Count(), c.cobr.dup.Count(), c.pgtoVinc.pgto.Count()};
  for (const int n : contagens) EXPECT_EQ(n, 0);
}

// The groups that exist twice are apart: filling one leaves the other as it was.
TEST(ModeloCTe, GruposRepetidosSaoIndependentes) {
  TCTe c;
  c.infCTeNorm.infCarga.vCarga = 100;
  c.infCTeNorm.infCarga.infQ.New().qCarga = 5;
  c.infCTeNorm.aereo.peri.New().nONU = "1203";
  c.Compl.ObsCont.New().xCampo = "contribuinte";
  c.infModal.rodo.RNTRC = "12345678";
  c.imp.IBSCBS.gIBSCBS.gIBSUF.gRed.pRedAliq = 10;
  c.origem.xMun = "SAO PAULO";
  EXPECT_EQ(c.infCarga.vCarga, rtl::Currency(0));
  EXPECT_EQ(c.infCarga.infQ.Count(), 0);
  EXPECT_EQ(c.infCTeNorm.peri.Count(), 0);
  EXPECT_EQ(c.Compl.ObsFisco.Count(), 0);
  EXPECT_EQ(c.infCTeNorm.rodo.RNTRC, "");
  EXPECT_EQ(c.imp.IBSCBS.gIBSCBS.gIBSMun.gRed.pRedAliq, 0);
  EXPECT_EQ(c.imp.IBSCBS.gIBSCBS.gCBS.gRed.pRedAliq, 0);
  EXPECT_EQ(c.destino.xMun, "");
  c.imp.ICMS.SituTrib = dfe::cst90;
  EXPECT_EQ(c.imp.ICMS.ICMS90.CST, dfe::cstVazio);  // the monitor sets both
}

TEST(ModeloCTe, ListasCriamItensComSeusGruposESaoVerificadas) {
  TCTe c;
  TInfNFeCollectionItem& nfe = c.infCTeNorm.infDoc.infNFe.New();
  EXPECT_EQ(nfe.infUnidTransp.Count(), 0);
  EXPECT_EQ(nfe.infUnidCarga.Count(), 0);
  TinfUnidTranspCollectionItem& unidade = nfe.infUnidTransp.Add();
  EXPECT_EQ(unidade.lacUnidTransp.Count(), 0);
  EXPECT_EQ(unidade.infUnidCarga.Count(), 0);
  EXPECT_EQ(c.infCTeNorm.infDoc.infOutros.New().tpDoc, tdDeclaracao);
  EXPECT_EQ(c.infCTeNorm.infDoc.infNF.New().modelo, moNF011AAvulsa);
  EXPECT_EQ(c.infCTeNorm.seg.New().respSeg, rsRemetente);
  EXPECT_EQ(c.infCTeNorm.docAnt.emiDocAnt.New().idDocAnt.New().idDocAntPap.New().tpDoc, daCTRC);
  EXPECT_EQ(c.infCTeNorm.aquav.detCont.New().infDoc.infNFe.Count(), 0);

  // New and Add append distinct items in call order.
  TCompCollection& comp = c.vPrest.Comp;
  comp.New().xNome = "PRIMEIRO";
  comp.Add().xNome = "SEGUNDO";
  ASSERT_EQ(comp.Count(), 2);
  EXPECT_EQ(comp.Items(0).xNome, "PRIMEIRO");
  EXPECT_EQ(comp.Items(1).xNome, "SEGUNDO");
  EXPECT_THROW(comp.Items(static_cast<std::size_t>(comp.Count())),
               rtl::EArgumentOutOfRangeException);
  EXPECT_THROW(c.det.Items(0), rtl::EArgumentOutOfRangeException);

  // Replacing an item destroys what it held, its own lists included.
  TdetCollectionItem& servico = c.det.New();
  servico.infdocAnt.New().infNFeTranspParcial.New().chNFe = "antiga";
  servico.infNFe.New().chave = "antiga";
  TdetCollectionItem novo;
  novo.xMunIni = "NOVO";
  c.det.Items(0) = std::move(novo);
  EXPECT_EQ(c.det.Count(), 1);
  EXPECT_EQ(c.det.Items(0).xMunIni, "NOVO");
  EXPECT_EQ(c.det.Items(0).infdocAnt.Count(), 0);
  EXPECT_EQ(c.det.Items(0).infNFe.Count(), 0);
  c.det.Clear();
  EXPECT_EQ(c.det.Count(), 0);
}

TEST(ModeloCTe, CopiaNaoCompartilhaNada) {
  TCTe c;
  c.ide.nCT = 1;
  c.infCTeNorm.infDoc.infNFe.New().chave = "a";
  c.procCTe.nProt = "1";
  TCTe copia = c;
  copia.infCTeNorm.infDoc.infNFe.Items(0).chave = "b";
  copia.procCTe.nProt = "2";
  EXPECT_EQ(c.infCTeNorm.infDoc.infNFe.Items(0).chave, "a");
  EXPECT_EQ(c.procCTe.nProt, "1");
  EXPECT_EQ(copia.ide.nCT, 1);
}

// What the monitor's transport cycle sets on a fresh TCTe for each queued row, converting the
// queue's codes with the CT-e converters; everything else keeps the constructor's value.
struct TModeloFila {
  const char* nome;
  int modelo;
  const char* tpCTe;
  const char* tpServ;
};

void PreencherComoOMonitor(TCTe& c, const TModeloFila& fila, bool outraUF) {
  bool ok = false;
  c.infCTe.versao = 4;
  TIde& ide = c.ide;
  ide.cUF = 35;
  ide.cCT = 12345678;
  ide.CFOP = 5353;
  ide.natOp = "PRESTACAO DE SERVICO DE TRANSPORTE";
  ide.modelo = fila.modelo;
  ide.serie = 1;
  ide.nCT = 123;
  ide.dhEmi = rtl::EncodeDateTime(2025, 1, 15, 10, 20, 30, 0);
  ide.tpImp = dfe::tiRetrato;
  ide.tpEmis = dfe::teNormal;
  ide.tpAmb = dfe::taHomologacao;
  ide.tpCTe = StrToTpCTe(ok, fila.tpCTe);
  EXPECT_TRUE(ok);
  ide.procEmi = dfe::peAplicativoContribuinte;
  ide.modal = dfe::mdRodoviario;
  ide.tpServ = StrToTpServico(ok, fila.tpServ);
  EXPECT_TRUE(ok);
  ide.cMunEnv = ide.cMunIni = 3550308;
  ide.xMunEnv = ide.xMunIni = "SAO PAULO";
  ide.UFEnv = ide.UFIni = "SP";
  ide.cMunFim = 3304557;
  ide.xMunFim = "RIO DE JANEIRO";
  ide.UFFim = "RJ";
  ide.forPag = fpAPagar;
  ide.indGlobalizado = dfe::tiNao;
  ide.toma03.Toma = tmDestinatario;
  ide.indIEToma = dfe::inContribuinte;
  ide.retira = StrToTpRetira(ok, "0");
  EXPECT_TRUE(ok);

  c.emit.CNPJ = "11222333000181";
  c.emit.IE = "111111111111";
  c.emit.xNome = "TRANSPORTADORA TESTE LTDA";
  c.emit.enderEmit.xLgr = "RUA DAS FLORES";
  c.emit.enderEmit.cMun = 3550308;
  c.emit.enderEmit.UF = "SP";
  c.emit.CRT = crtRegimeNormal;
  c.rem.CNPJCPF = "11444777000161";
  c.rem.xNome = "REMETENTE TESTE LTDA";
  c.rem.enderReme.UF = outraUF ? "MG" : "SP";
  c.dest.CNPJCPF = "33000167000101";
  c.dest.xNome = "DESTINATARIO TESTE SA";
  c.dest.enderDest.UF = "RJ";

  c.vPrest.vTPrest = 1500;
  c.vPrest.vRec = 1500;
  TCompCollectionItem& frete = c.vPrest.Comp.New();
  frete.xNome = "FRETE PESO";
  frete.vComp = 1500;

  TICMS& icms = c.imp.ICMS;
  if (outraUF) {
    icms.SituTrib = icms.ICMSOutraUF.CST = dfe::cstICMSOutraUF;
    icms.ICMSOutraUF.pRedBCOutraUF = 0;
    icms.ICMSOutraUF.vBCOutraUF = 1500;
    icms.ICMSOutraUF.pICMSOutraUF = 12;
    icms.ICMSOutraUF.vICMSOutraUF = 180;
  } else {
    icms.SituTrib = icms.ICMS90.CST = dfe::cst90;
    icms.ICMS90.pRedBC = 0;
    icms.ICMS90.vBC = 1500;
    icms.ICMS90.pICMS = 12;
    icms.ICMS90.vICMS = 180;
    icms.ICMS90.vCred = 0;
  }
  c.imp.infAdFisco = "ICMS conforme legislacao";
  c.imp.vTotTrib = 180;
  c.imp.vTotDFe = 1500;
  TIBSCBS& ibscbs = c.imp.IBSCBS;
  ibscbs.CST = dfe::cst000;
  ibscbs.cClassTrib = "000001";
  ibscbs.indDoacao = dfe::tieNao;
  ibscbs.gIBSCBS.vBC = 1500;
  ibscbs.gIBSCBS.vIBS = 1.5;
  ibscbs.gIBSCBS.gIBSUF.pIBS = 0.1;
  ibscbs.gIBSCBS.gIBSUF.gRed.pRedAliq = 0;
  ibscbs.gIBSCBS.gIBSUF.gRed.pAliqEfet = 0.1;
  ibscbs.gIBSCBS.gIBSUF.vIBS = 1.5;
  ibscbs.gIBSCBS.gIBSMun.pIBS = 0;
  ibscbs.gIBSCBS.gIBSMun.gRed.pAliqEfet = 0;
  ibscbs.gIBSCBS.gIBSMun.vIBS = 0;
  ibscbs.gIBSCBS.gCBS.pCBS = 0.9;
  ibscbs.gIBSCBS.gCBS.gRed.pAliqEfet = 0.9;
  ibscbs.gIBSCBS.gCBS.vCBS = 13.5;

  TInfCarga& carga = c.infCTeNorm.infCarga;
  carga.vCarga = 25000;
  carga.proPred = "ELETRONICOS";
  carga.xOutCat = "CAIXAS";
  carga.vCargaAverb = 25000;
  TInfQCollectionItem& q = carga.infQ.New();
  q.cUnid = dfe::uKG;
  q.tpMed = "PESO BRUTO";
  q.qCarga = 1250.5;
  c.infCTeNorm.infDoc.infNFe.New().chave = "35250111444777000161550010000012341000012347";
  TInfOutrosCollectionItem& outro = c.infCTeNorm.infDoc.infOutros.New();
  outro.tpDoc = tdDeclaracao;
  outro.descOutros = "DECLARACAO";
  outro.nDoc = "77";
  outro.dEmi = rtl::EncodeDate(2025, 1, 14);
  outro.vDocFisc = 300;
  c.infCTeNorm.rodo.RNTRC = "12345678";
  c.infRespTec.CNPJ = "11222333000181";
  c.infRespTec.xContato = "SUPORTE";
  c.infRespTec.email = "suporte@example.com.br";
  c.infRespTec.fone = "1133334444";
}

TEST(ModeloCTe, MonitorPreencheUmCTeNovoDeCadaModelo) {
  const TModeloFila kFilas[] = {
      {"CT-e", 57, "0", "0"},
      {"CT-e OS", 67, "0", "6"},
      {"GTV-e", 64, "4", "9"},
      {"CT-e simplificado", 57, "5", "0"},
  };
  for (const TModeloFila& fila : kFilas) {
    for (const bool outraUF : {false, true}) {
      SCOPED_TRACE(std::string(fila.nome) + (outraUF ? ", outra UF" : ""));
      TCTe c;
      PreencherComoOMonitor(c, fila, outraUF);
      EXPECT_EQ(c.ide.modelo, fila.modelo);
      EXPECT_EQ(TpCTeToStr(c.ide.tpCTe), fila.tpCTe);
      EXPECT_EQ(TpServicoToStr(c.ide.tpServ), fila.tpServ);
      EXPECT_EQ(c.ide.retira, rtSim);
      EXPECT_EQ(c.imp.ICMS.SituTrib, outraUF ? dfe::cstICMSOutraUF : dfe::cst90);
      EXPECT_EQ(c.vPrest.Comp.Items(0).vComp, rtl::Currency(1500));
      EXPECT_EQ(c.infCTeNorm.infCarga.infQ.Items(0).qCarga, rtl::Currency::FromRaw(12505000));
      EXPECT_EQ(c.infCTeNorm.infDoc.infNFe.Count(), 1);
      EXPECT_EQ(c.infCTeNorm.infDoc.infOutros.Items(0).vDocFisc, rtl::Currency(300));
      // What the monitor does not set keeps the constructor's value.
      EXPECT_EQ(c.infCarga.infQ.Count(), 0);
      EXPECT_EQ(c.toma.xNome, "");
      EXPECT_EQ(c.infCteSub.indAlteraToma, dfe::tiNao);
      EXPECT_EQ(c.ide.toma4.toma, tmRemetente);
      EXPECT_EQ(c.Compl.Entrega.TipoData, tdSemData);
    }
  }
}

}  // namespace
}  // namespace cte
