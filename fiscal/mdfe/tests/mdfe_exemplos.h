// Helpers of the MDF-e tests: one complete manifest per modal, built in the model as a
// carrier of São Paulo would fill it, the official schemas' verdict through xmllint and
// xmlsec1's verdict on a signature (the outside judges). Header-only, for the tests of
// fiscal/mdfe.
#pragma once

#include <string>

#include "fiscal/core/auxiliar.h"
#include "fiscal/cte/tests/cte_exemplos.h"  // Executar, Xmllint
#include "fiscal/mdfe/model/mdfe.h"
#include "platform/rtl/datetime.h"
#include "tests/peers/peers.h"
#include "tests/support/test_support.h"

namespace mdfe::exemplos {

using cte::exemplos::Executar;
using cte::exemplos::TSaida;
using cte::exemplos::TVeredito;

inline constexpr const char* kPacote = "mdfe/3.00";
inline constexpr const char* kCNPJ = "11222333000181";
inline constexpr const char* kChaveCTe = "35250111222333000181570010000001231123456780";
inline constexpr const char* kChaveNFe = "35250111222333000181550010000004561123456786";

// xmllint's verdict on the text against <schemas>/mdfe/3.00/<xsd>. After QV_REQUIRE_SCHEMAS.
inline TVeredito ValidarSchema(const std::string& xml, const std::string& xsd) {
  return cte::exemplos::Xmllint(xml, qvtest::SchemasDir() + "/" + kPacote + "/" + xsd);
}

inline bool TemXmlsec1() { return Executar("command -v xmlsec1").codigo == 0; }

// xmlsec1 --verify on infMDFe with the test CA.
inline TSaida VerificarAssinatura(const std::string& xml) {
  qvtest::TTempDir pasta;
  qvtest::WriteFile(pasta.File("mdfe.xml"), xml);
  return Executar("xmlsec1 --verify --trusted-pem '" + qvtest::PkiFile("ca.pem") +
                  "' --id-attr:Id infMDFe '" + pasta.File("mdfe.xml") + "'");
}

inline dfe::TTimeZoneConf FusoSP() {
  dfe::TTimeZoneConf tz;
  tz.SetModoDeteccao(dfe::tzPCN);
  return tz;
}

// What every manifest below shares: identification, issuer, one loading municipality, the
// totals and the closing groups.
inline void PreencherComum(TMDFe& m, TModalMDFe modal) {
  m.infMDFe.versao = 3;
  TIde& ide = m.Ide;
  ide.cUF = 35;
  ide.tpAmb = dfe::taHomologacao;
  ide.tpEmit = teTransportadora;
  ide.modelo = "58";
  ide.serie = 1;
  ide.nMDF = 123;
  ide.cMDF = 24681357;
  ide.modal = modal;
  ide.dhEmi = rtl::EncodeDateTime(2025, 1, 16, 10, 30, 0, 0);
  ide.tpEmis = dfe::teNormal;
  ide.procEmi = dfe::peAplicativoContribuinte;
  ide.verProc = "RUViMDFe";
  ide.UFIni = "SP";
  ide.UFFim = "RJ";
  TinfMunCarregaCollectionItem& carrega = ide.infMunCarrega.New();
  carrega.cMunCarrega = 3550308;
  carrega.xMunCarrega = "SAO PAULO";
  ide.infPercurso.New().UFPer = "MG";
  ide.dhIniViagem = rtl::EncodeDateTime(2025, 1, 16, 11, 0, 0, 0);

  Temit& e = m.emit;
  e.CNPJCPF = kCNPJ;
  e.IE = "110042490114";
  e.xNome = "TRANSPORTES EXEMPLO LTDA";
  e.xFant = "EXEMPLO";
  e.enderEmit.xLgr = "RUA DAS FLORES";
  e.enderEmit.nro = "100";
  e.enderEmit.xBairro = "CENTRO";
  e.enderEmit.cMun = 3550308;
  e.enderEmit.xMun = "SAO PAULO";
  e.enderEmit.CEP = 1001000;
  e.enderEmit.UF = "SP";
  e.enderEmit.fone = "1133334444";
  e.enderEmit.email = "fiscal@exemplo.com.br";

  TinfMunDescargaCollectionItem& desc = m.infDoc.infMunDescarga.New();
  desc.cMunDescarga = 3304557;
  desc.xMunDescarga = "RIO DE JANEIRO";
  TinfCTeCollectionItem& cte = desc.infCTe.New();
  cte.chCTe = kChaveCTe;
  TinfUnidTranspCollectionItem& unid = cte.infUnidTransp.New();
  unid.tpUnidTransp = dfe::utRodoTracao;
  unid.idUnidTransp = "ABC1D23";
  unid.lacUnidTransp.New().nLacre = "L100";
  TinfUnidCargaCollectionItem& carga = unid.infUnidCarga.New();
  carga.tpUnidCarga = dfe::ucPallet;
  carga.idUnidCarga = "PAL01";
  carga.lacUnidCarga.New().nLacre = "L200";
  carga.qtdRat = 1.5;
  TPeriCollectionItem& peri = cte.peri.New();
  peri.nONU = "1203";
  peri.xNomeAE = "GASOLINA";
  peri.qTotProd = "1000 L";

  TinfCTeCollectionItem& parcial = desc.infCTe.New();
  parcial.chCTe = kChaveCTe;
  parcial.indPrestacaoParcial = dfe::tieSim;
  parcial.infNFePrestParcial.New().chNFe = kChaveNFe;

  TSegCollectionItem& seg = m.seg.New();
  seg.respSeg = rsTomadorServico;
  seg.CNPJCPF = "33000167000101";
  seg.xSeg = "SEGURADORA EXEMPLO";
  seg.CNPJ = "61198164000160";
  seg.nApol = "APL123";
  seg.aver.New().nAver = "AVER0001";
  seg.aver.New().nAver = "AVER0002";

  m.prodPred.tpCarga = tcCargaGeral;
  m.prodPred.xProd = "PECAS AUTOMOTIVAS";
  m.prodPred.NCM = "87089990";
  m.prodPred.infLocalCarrega.CEP = 1001000;
  m.prodPred.infLocalDescarrega.latitude = -22.906847;
  m.prodPred.infLocalDescarrega.longitude = -43.172897;

  m.tot.qCTe = 1;
  m.tot.vCarga = 15000.5;
  m.tot.cUnid = dfe::uKG;
  m.tot.qCarga = 1200.25;
  m.lacres.New().nLacre = "LACRE1";
  m.autXML.New().CNPJCPF = "33000167000101";
  m.infAdic.infAdFisco = "REGIME ESPECIAL";
  m.infAdic.infCpl = "CARGA FRAGIL";
  m.infRespTec.CNPJ = kCNPJ;
  m.infRespTec.xContato = "SUPORTE";
  m.infRespTec.email = "suporte@exemplo.com.br";
  m.infRespTec.fone = "1133334444";
}

inline void PreencherRodo(TMDFe& m) {
  PreencherComum(m, moRodoviario);
  m.Ide.tpTransp = ttETC;
  Trodo& r = m.rodo;
  TinfANTT& a = r.infANTT;
  a.RNTRC = "12345678";
  TinfCIOTCollectionItem& ciot = a.infCIOT.New();
  ciot.CIOT = "123456789012";
  ciot.CNPJCPF = kCNPJ;
  TdispCollectionItem& disp = a.valePed.disp.New();
  disp.CNPJForn = "61198164000160";
  disp.CNPJPg = "12345678909";
  disp.nCompra = "987";
  disp.vValePed = 45.9;
  disp.tpValePed = tvpTAG;
  a.valePed.categCombVeic = tcVeicCom3Eixos;
  TinfContratanteCollectionItem& ct = a.infContratante.New();
  ct.xNome = "CONTRATANTE SA";
  ct.CNPJCPF = "33000167000101";
  ct.infContrato.NroContrato = "C-1";
  ct.infContrato.vContratoGlobal = 5000;
  TinfPagCollectionItem& pag = a.infPag.New();
  pag.xNome = "CONTRATANTE SA";
  pag.CNPJCPF = "33000167000101";
  TCompCollectionItem& comp = pag.Comp.New();
  comp.tpComp = tcFrete;
  comp.vComp = 3000;
  TCompCollectionItem& outro = pag.Comp.New();
  outro.tpComp = tcOutros;
  outro.vComp = 150;
  outro.xComp = "CARGA E DESCARGA";
  pag.vContrato = 3150;
  pag.indAltoDesemp = dfe::tiSim;
  pag.indPag = ipPrazo;
  pag.vAdiant = 500;
  TInfPrazoCollectionItem& prazo = pag.infPrazo.New();
  prazo.nParcela = 1;
  prazo.dVenc = rtl::EncodeDate(2025, 2, 16);
  prazo.vParcela = 2650;
  pag.tpAntecip = taPermiteAntecipar;
  pag.infBanc.PIX = "fiscal@exemplo.com.br";
  TinfPagCollectionItem& exterior = a.infPag.New();
  exterior.xNome = "FOREIGN CARRIER";
  exterior.idEstrangeiro = "EX123";
  exterior.Comp.New().vComp = 10;
  exterior.vContrato = 10;
  exterior.infBanc.codBanco = "001";
  exterior.infBanc.codAgencia = "1234";
  TinfContratanteCollectionItem& ctExterior = a.infContratante.New();
  ctExterior.xNome = "FOREIGN SHIPPER";
  ctExterior.idEstrangeiro = "EX456";

  TveicTracao& v = r.veicTracao;
  v.cInt = "V1";
  v.placa = "ABC1D23";
  v.RENAVAM = "123456789";
  v.tara = 8000;
  v.capKG = 20000;
  v.capM3 = 60;
  v.prop.CNPJCPF = "61198164000160";
  v.prop.RNTRC = "87654321";
  v.prop.xNome = "PROPRIETARIO LTDA";
  v.prop.IE = "ISENTO";
  v.prop.UF = "SP";
  v.prop.tpProp = dfe::tpOutros;
  TcondutorCollectionItem& cond = v.condutor.New();
  cond.xNome = "JOAO DA SILVA";
  cond.CPF = "12345678909";
  v.tpRod = dfe::trCavaloMecanico;
  v.tpCar = dfe::tcFechada;
  v.UF = "SP";
  TveicReboqueCollectionItem& reb = r.veicReboque.New();
  reb.placa = "XYZ9876";
  reb.tara = 5000;
  reb.capKG = 25000;
  reb.tpCar = dfe::tcGraneleira;
  reb.prop.CNPJCPF = "12345678909";
  reb.prop.RNTRC = "11223344";
  reb.prop.xNome = "MOTORISTA AUTONOMO";
  reb.prop.UF = "SP";
  reb.prop.tpProp = dfe::tpTACIndependente;
  reb.UF = "SP";
  r.codAgPorto = "AG1";
  r.lacRodo.New().nLacre = "R1";
}

inline void PreencherAereo(TMDFe& m) {
  PreencherComum(m, moAereo);
  Taereo& a = m.aereo;
  a.nac = "PP";
  a.matr = "ABCD";
  a.nVoo = "AB1234";
  a.cAerEmb = "SBGR";
  a.cAerDes = "SBGL";
  a.dVoo = rtl::EncodeDate(2025, 1, 16);
  TinfEntregaParcial& e = m.infDoc.infMunDescarga[0].infCTe[0].infEntregaParcial;
  e.qtdTotal = 10;
  e.qtdParcial = 4;
}

inline void PreencherAquav(TMDFe& m) {
  PreencherComum(m, moAquaviario);
  Taquav& a = m.aquav;
  a.irin = "IRIN123";
  a.tpEmb = "01";
  a.cEmbar = "EMB1";
  a.xEmbar = "NAVIO EXEMPLO";
  a.nViagem = "2025";
  a.cPrtEmb = "BRSSZ";
  a.cPrtDest = "BRRIO";
  a.prtTrans = "BRITJ";
  a.tpNav = dfe::tnCabotagem;
  auto& tc = a.infTermCarreg.New();
  tc.cTermCarreg = "T1";
  tc.xTermCarreg = "TERMINAL 1";
  auto& td = a.infTermDescarreg.New();
  td.cTermDescarreg = "T2";
  td.xTermDescarreg = "TERMINAL 2";
  auto& ec = a.infEmbComb.New();
  ec.cEmbComb = "B1";
  ec.xBalsa = "BALSA 1";
  auto& cv = a.infUnidCargaVazia.New();
  cv.idUnidCargaVazia = "CONT1";
  cv.tpUnidCargaVazia = dfe::ucContainer;
  auto& tv = a.infUnidTranspVazia.New();
  tv.idUnidTranspVazia = "CARR1";
  tv.tpUnidTranspVazia = dfe::utRodoReboque;
  a.MMSI = "710000001";
  // In a municipality of its own: the INI form cannot keep a carried manifest apart from a
  // CT-e with sub-groups at the same position.
  TinfMunDescargaCollectionItem& outro = m.infDoc.infMunDescarga.New();
  outro.cMunDescarga = 3303302;
  outro.xMunDescarga = "NITEROI";
  outro.infMDFeTransp.New().chMDFe = "35250111222333000181580010000000111123456780";
}

// A carrier of its own cargo: its documents are NF-e.
inline void PreencherFerrov(TMDFe& m) {
  PreencherComum(m, moFerroviario);
  m.Ide.tpEmit = teTranspCargaPropria;
  TinfMunDescargaCollectionItem& desc = m.infDoc.infMunDescarga[0];
  TinfNFeCollectionItem& nfe = desc.infNFe.New();
  nfe.chNFe = kChaveNFe;
  nfe.infUnidTransp = desc.infCTe[0].infUnidTransp;
  nfe.infUnidTransp[0].tpUnidTransp = dfe::utVagao;
  nfe.peri = desc.infCTe[0].peri;
  desc.infCTe.Clear();
  m.tot.qCTe = 0;
  m.tot.qNFe = 1;
  Tferrov& f = m.ferrov;
  f.xPref = "ZTR0123";
  f.dhTrem = rtl::EncodeDateTime(2025, 1, 16, 12, 0, 0, 0);
  f.xOri = "SPO";
  f.xDest = "RJO";
  f.qVag = 1;
  TvagCollectionItem& v = f.vag.New();
  v.pesoBC = 12.5;
  v.pesoR = 13.25;
  v.tpVag = "HFE";
  v.serie = "ABC";
  v.nVag = 12345;
  v.nSeq = 1;
  v.TU = 60;
}

}  // namespace mdfe::exemplos
