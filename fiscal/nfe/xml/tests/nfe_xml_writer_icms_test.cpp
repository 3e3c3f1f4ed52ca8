#include "fiscal/nfe/xml/nfe_xml_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "fiscal/nfe/xml/tests/nfe_exemplos.h"

namespace nfe {
namespace {

// Expected texts follow the layout's ICMS groups: element order, two decimals for amounts,
// four for rates from layout 3.10 (two before), four for the fuel quantities and ad rem rates.

// Every ICMS value set, each to a value of its own, so that a group shows exactly the
// fields it writes.
void Preencher(TICMS& i) {
  i.orig = dfe::oeEstrangeiraImportacaoDireta;  // "1"
  i.modBC = dbiValorOperacao;                   // "3"
  i.pRedBC = 10;
  i.vBC = 100;
  i.pICMS = 18;
  i.vICMS = 16.2;
  i.modBCST = dbisMargemValorAgregado;  // "4"
  i.pMVAST = 40;
  i.pRedBCST = 5;
  i.vBCST = 140;
  i.pICMSST = 17;
  i.vICMSST = 7.6;
  i.UFST = "SP";
  i.pBCOp = 60;
  i.vBCSTRet = 50;
  i.vICMSSTRet = 9;
  i.motDesICMS = mdiOutros;  // "9"
  i.pCredSN = 1.25;
  i.vCredICMSSN = 1.5;
  i.vBCSTDest = 30;
  i.vICMSSTDest = 3;
  i.vICMSDeson = 4;
  i.vICMSOp = 20;
  i.pDif = 33.3333;
  i.vICMSDif = 6.67;
  i.vBCFCP = 100;
  i.pFCP = 2;
  i.vFCP = 2;
  i.vBCFCPST = 140;
  i.pFCPST = 1;
  i.vFCPST = 1.4;
  i.vBCFCPSTRet = 50;
  i.pFCPSTRet = 1.5;
  i.vFCPSTRet = 0.75;
  i.pST = 18.5;
  i.pRedBCEfet = 12;
  i.vBCEfet = 88;
  i.pICMSEfet = 17.5;
  i.vICMSEfet = 15.4;
  i.vICMSSubstituto = 9.25;
  i.vICMSSTDeson = 2.5;
  i.motDesICMSST = mdiOrgaoFomento;  // "12"
  i.pFCPDif = 50;
  i.vFCPDif = 1;
  i.vFCPEfet = 1;
  i.indDeduzDeson = dfe::tieSim;  // "1"
  i.cBenefRBC = "SP123456";
  i.qBCMono = 1000;
  i.adRemICMS = 1.2345;
  i.vICMSMono = 1234.5;
  i.qBCMonoReten = 500;
  i.adRemICMSReten = 0.5;
  i.vICMSMonoReten = 250;
  i.pRedAdRem = 10;
  i.motRedAdRem = motOutros;  // "9"
  i.vICMSMonoOp = 300;
  i.qBCMonoDif = 200;
  i.adRemICMSDif = 0.25;
  i.vICMSMonoDif = 50;
  i.qBCMonoRet = 100;
  i.adRemICMSRet = 0.75;
  i.vICMSMonoRet = 75;
}

// The blocks of the filled values at layout 4.00.
#define X_OP "<modBC>3</modBC><vBC>100.00</vBC><pICMS>18.0000</pICMS><vICMS>16.20</vICMS>"
#define X_OP_RED                                                                             \
  "<modBC>3</modBC><pRedBC>10.0000</pRedBC><vBC>100.00</vBC><pICMS>18.0000</pICMS>" \
  "<vICMS>16.20</vICMS>"
#define X_FCP "<vBCFCP>100.00</vBCFCP><pFCP>2.0000</pFCP><vFCP>2.00</vFCP>"
#define X_FCPDIF "<pFCPDif>50.0000</pFCPDif><vFCPDif>1.00</vFCPDif><vFCPEfet>1.00</vFCPEfet>"
#define X_ST_SEM_MVA                                                                          \
  "<pRedBCST>5.0000</pRedBCST><vBCST>140.00</vBCST><pICMSST>17.0000</pICMSST>" \
  "<vICMSST>7.60</vICMSST>"
#define X_ST "<modBCST>4</modBCST><pMVAST>40.0000</pMVAST>" X_ST_SEM_MVA
#define X_FCPST "<vBCFCPST>140.00</vBCFCPST><pFCPST>1.0000</pFCPST><vFCPST>1.40</vFCPST>"
#define X_DESON \
  "<vICMSDeson>4.00</vICMSDeson><motDesICMS>9</motDesICMS><indDeduzDeson>1</indDeduzDeson>"
#define X_DESONST "<vICMSSTDeson>2.50</vICMSSTDeson><motDesICMSST>12</motDesICMSST>"
#define X_PARTILHA "<pBCOp>60.0000</pBCOp><UFST>SP</UFST>"
#define X_RETST                                                                              \
  "<vBCSTRet>50.00</vBCSTRet><pST>18.5000</pST><vICMSSubstituto>9.25</vICMSSubstituto>" \
  "<vICMSSTRet>9.00</vICMSSTRet>"
#define X_FCPSTRET \
  "<vBCFCPSTRet>50.00</vBCFCPSTRet><pFCPSTRet>1.5000</pFCPSTRet><vFCPSTRet>0.75</vFCPSTRet>"
#define X_EFET                                                                             \
  "<pRedBCEfet>12.0000</pRedBCEfet><vBCEfet>88.00</vBCEfet><pICMSEfet>17.5000</pICMSEfet>" \
  "<vICMSEfet>15.40</vICMSEfet>"
#define X_CREDSN "<pCredSN>1.2500</pCredSN><vCredICMSSN>1.50</vCredICMSSN>"
#define X_REPASSE                                                                          \
  "<vBCSTRet>50.00</vBCSTRet><pST>18.5000</pST><vICMSSubstituto>9.25</vICMSSubstituto>" \
  "<vICMSSTRet>9.00</vICMSSTRet>" X_FCPSTRET "<vBCSTDest>30.00</vBCSTDest>"            \
  "<vICMSSTDest>3.00</vICMSSTDest>" X_EFET
#define X_MONO \
  "<qBCMono>1000.0000</qBCMono><adRemICMS>1.2345</adRemICMS><vICMSMono>1234.50</vICMSMono>"

using TAjuste = void (*)(TNFe&, TNFeXmlWriterOptions&);

struct TCasoICMS {
  const char* nome;
  double versao;
  TpcnCRT crt;
  dfe::TCSTIcms cst;
  dfe::TCSOSNIcms csosn;
  bool preenchido;   // every value set by Preencher, else all zero, before the adjustment
  TAjuste ajuste;    // null: none
  const char* xml;   // the whole ICMS element
  const char* alerta = nullptr;  // one alert line that must be recorded
};

void SemPartilha(TNFe& n, TNFeXmlWriterOptions&) {
  TICMS& i = n.Det.Items(0).Imposto.ICMS;
  i.UFST.clear();
  i.pBCOp = 0;
}
TICMS& Icms(TNFe& n) { return n.Det.Items(0).Imposto.ICMS; }

// Groups with every value filled: each writes the rows of its own table, in order.
const TCasoICMS kGrupos[] = {
    {"cst00", 4.00, crtRegimeNormal, dfe::cst00, dfe::csosnVazio, true, nullptr,
     "<ICMS><ICMS00><orig>1</orig><CST>00</CST>" X_OP "<pFCP>2.0000</pFCP><vFCP>2.00</vFCP>"
     "</ICMS00></ICMS>"},
    {"cst10", 4.00, crtRegimeNormal, dfe::cst10, dfe::csosnVazio, true, SemPartilha,
     "<ICMS><ICMS10><orig>1</orig><CST>10</CST>" X_OP X_FCP X_ST X_FCPST X_DESONST
     "</ICMS10></ICMS>"},
    {"cst10 com UFST", 4.00, crtRegimeNormal, dfe::cst10, dfe::csosnVazio, true, nullptr,
     "<ICMS><ICMS10><orig>1</orig><CST>10</CST><modBC>3</modBC><vBC>100.00</vBC>"
     "<pRedBC>10.0000</pRedBC><pICMS>18.0000</pICMS><vICMS>16.20</vICMS>" X_FCP X_ST X_FCPST
     X_PARTILHA
     X_DESONST "</ICMS10></ICMS>"},
    {"cstPart10", 4.00, crtRegimeNormal, dfe::cstPart10, dfe::csosnVazio, true, nullptr,
     "<ICMS><ICMSPart><orig>1</orig><CST>10</CST><modBC>3</modBC><vBC>100.00</vBC>"
     "<pRedBC>10.0000</pRedBC><pICMS>18.0000</pICMS><vICMS>16.20</vICMS>" X_FCP X_ST X_FCPST
     X_PARTILHA
     X_DESONST X_DESON "</ICMSPart></ICMS>"},
    {"cst20", 4.00, crtRegimeNormal, dfe::cst20, dfe::csosnVazio, true, nullptr,
     "<ICMS><ICMS20><orig>1</orig><CST>20</CST>" X_OP_RED X_FCP X_DESON "</ICMS20></ICMS>"},
    {"cstPart20 no grupo ICMS20", 4.00, crtRegimeNormal, dfe::cstPart20, dfe::csosnVazio, true,
     nullptr,
     "<ICMS><ICMS20><orig>1</orig><CST>20</CST>" X_OP_RED X_FCP X_DESON "</ICMS20></ICMS>"},
    {"cst30", 4.00, crtRegimeNormal, dfe::cst30, dfe::csosnVazio, true, nullptr,
     "<ICMS><ICMS30><orig>1</orig><CST>30</CST>" X_ST X_FCPST X_DESON "</ICMS30></ICMS>"},
    {"cst40", 4.00, crtRegimeNormal, dfe::cst40, dfe::csosnVazio, true, nullptr,
     "<ICMS><ICMS40><orig>1</orig><CST>40</CST>" X_DESON "</ICMS40></ICMS>"},
    {"cst41", 4.00, crtRegimeNormal, dfe::cst41, dfe::csosnVazio, true, nullptr,
     "<ICMS><ICMS40><orig>1</orig><CST>41</CST>" X_DESON "</ICMS40></ICMS>"},
    {"cst50", 4.00, crtRegimeNormal, dfe::cst50, dfe::csosnVazio, true, nullptr,
     "<ICMS><ICMS40><orig>1</orig><CST>50</CST>" X_DESON "</ICMS40></ICMS>"},
    {"cst51", 4.00, crtRegimeNormal, dfe::cst51, dfe::csosnVazio, true, nullptr,
     "<ICMS><ICMS51><orig>1</orig><CST>51</CST><modBC>3</modBC><pRedBC>10.0000</pRedBC>"
     "<cBenefRBC>SP123456</cBenefRBC><vBC>100.00</vBC><pICMS>18.0000</pICMS>"
     "<vICMSOp>20.00</vICMSOp><pDif>33.3333</pDif><vICMSDif>6.67</vICMSDif>"
     "<vICMS>16.20</vICMS>" X_FCP X_FCPDIF "</ICMS51></ICMS>"},
    {"cst60", 4.00, crtRegimeNormal, dfe::cst60, dfe::csosnVazio, true, nullptr,
     "<ICMS><ICMS60><orig>1</orig><CST>60</CST>" X_RETST X_FCPSTRET X_EFET "</ICMS60></ICMS>"},
    {"cst70", 4.00, crtRegimeNormal, dfe::cst70, dfe::csosnVazio, true, nullptr,
     "<ICMS><ICMS70><orig>1</orig><CST>70</CST>" X_OP_RED X_FCP X_ST X_FCPST X_DESON X_DESONST
     "</ICMS70></ICMS>"},
    {"cst90", 4.00, crtRegimeNormal, dfe::cst90, dfe::csosnVazio, true, SemPartilha,
     "<ICMS><ICMS90><orig>1</orig><CST>90</CST><modBC>3</modBC><vBC>100.00</vBC>"
     "<pRedBC>10.0000</pRedBC><cBenefRBC>SP123456</cBenefRBC><pICMS>18.0000</pICMS>"
     "<vICMSOp>20.00</vICMSOp><pDif>33.3333</pDif><vICMSDif>6.67</vICMSDif>"
     "<vICMS>16.20</vICMS>" X_FCP X_FCPDIF X_ST X_FCPST X_DESON X_DESONST "</ICMS90></ICMS>"},
    {"cstPart90", 4.00, crtRegimeNormal, dfe::cstPart90, dfe::csosnVazio, true, nullptr,
     "<ICMS><ICMSPart><orig>1</orig><CST>90</CST><modBC>3</modBC><vBC>100.00</vBC>"
     "<pRedBC>10.0000</pRedBC><cBenefRBC>SP123456</cBenefRBC><pICMS>18.0000</pICMS>"
     "<vICMS>16.20</vICMS>" X_FCPDIF X_ST X_PARTILHA X_DESON "</ICMSPart></ICMS>"},
    {"cstRep41", 4.00, crtRegimeNormal, dfe::cstRep41, dfe::csosnVazio, true, nullptr,
     "<ICMS><ICMSST><orig>1</orig><CST>41</CST>" X_REPASSE "</ICMSST></ICMS>"},
    {"cstRep60", 4.00, crtRegimeNormal, dfe::cstRep60, dfe::csosnVazio, true, nullptr,
     "<ICMS><ICMSST><orig>1</orig><CST>60</CST>" X_REPASSE "</ICMSST></ICMS>"},
    {"cstRep60 antes de 4.00", 3.10, crtRegimeNormal, dfe::cstRep60, dfe::csosnVazio, true,
     nullptr,
     "<ICMS><ICMS60><orig>1</orig><CST>60</CST><vBCSTRet>50.00</vBCSTRet>"
     "<vICMSSTRet>9.00</vICMSSTRet>" X_FCPSTRET "<vBCSTDest>30.00</vBCSTDest>"
     "<vICMSSTDest>3.00</vICMSSTDest>" X_EFET "</ICMS60></ICMS>"},
    {"cst80", 4.00, crtRegimeNormal, dfe::cst80, dfe::csosnVazio, true, nullptr,
     "<ICMS><ICMS80><orig>1</orig><CST>80</CST></ICMS80></ICMS>"},
    {"cst45 sem grupo", 4.00, crtSimplesExcessoReceita, dfe::cst45, dfe::csosnVazio, true,
     nullptr, "<ICMS><ICMS><orig>1</orig><CST>45</CST></ICMS></ICMS>"},
    // Simples Nacional: the CSOSN picks the group, the CST plays no part.
    {"csosn101", 4.00, crtSimplesNacional, dfe::cst00, dfe::csosn101, true, nullptr,
     "<ICMS><ICMSSN101><orig>1</orig><CSOSN>101</CSOSN>" X_CREDSN "</ICMSSN101></ICMS>"},
    {"csosn101 MEI", 4.00, crtMEI, dfe::cst00, dfe::csosn101, true, nullptr,
     "<ICMS><ICMSSN101><orig>1</orig><CSOSN>101</CSOSN>" X_CREDSN "</ICMSSN101></ICMS>"},
    {"csosn102", 4.00, crtSimplesNacional, dfe::cstVazio, dfe::csosn102, true, nullptr,
     "<ICMS><ICMSSN102><orig>1</orig><CSOSN>102</CSOSN></ICMSSN102></ICMS>"},
    {"csosn103", 4.00, crtSimplesNacional, dfe::cstVazio, dfe::csosn103, true, nullptr,
     "<ICMS><ICMSSN102><orig>1</orig><CSOSN>103</CSOSN></ICMSSN102></ICMS>"},
    {"csosn300", 4.00, crtSimplesNacional, dfe::cstVazio, dfe::csosn300, true, nullptr,
     "<ICMS><ICMSSN102><orig>1</orig><CSOSN>300</CSOSN></ICMSSN102></ICMS>"},
    {"csosn400", 4.00, crtSimplesNacional, dfe::cstVazio, dfe::csosn400, true, nullptr,
     "<ICMS><ICMSSN102><orig>1</orig><CSOSN>400</CSOSN></ICMSSN102></ICMS>"},
    {"csosn201", 4.00, crtSimplesNacional, dfe::cstVazio, dfe::csosn201, true, nullptr,
     "<ICMS><ICMSSN201><orig>1</orig><CSOSN>201</CSOSN>" X_ST X_FCPST X_CREDSN
     "</ICMSSN201></ICMS>"},
    {"csosn202", 4.00, crtSimplesNacional, dfe::cstVazio, dfe::csosn202, true, nullptr,
     "<ICMS><ICMSSN202><orig>1</orig><CSOSN>202</CSOSN>" X_ST X_FCPST "</ICMSSN202></ICMS>"},
    {"csosn203", 4.00, crtSimplesNacional, dfe::cstVazio, dfe::csosn203, true, nullptr,
     "<ICMS><ICMSSN202><orig>1</orig><CSOSN>203</CSOSN>" X_ST X_FCPST "</ICMSSN202></ICMS>"},
    {"csosn500", 4.00, crtSimplesNacional, dfe::cstVazio, dfe::csosn500, true, nullptr,
     "<ICMS><ICMSSN500><orig>1</orig><CSOSN>500</CSOSN>" X_RETST X_FCPSTRET X_EFET
     "</ICMSSN500></ICMS>"},
    {"csosn900", 4.00, crtSimplesNacional, dfe::cstVazio, dfe::csosn900, true, nullptr,
     "<ICMS><ICMSSN900><orig>1</orig><CSOSN>900</CSOSN><modBC>3</modBC><vBC>100.00</vBC>"
     "<pRedBC>10.0000</pRedBC><pICMS>18.0000</pICMS><vICMS>16.20</vICMS>" X_ST X_FCPST X_CREDSN
     "</ICMSSN900></ICMS>"},
    {"csosn vazio", 4.00, crtSimplesNacional, dfe::cstVazio, dfe::csosnVazio, true, nullptr,
     "<ICMS><ICMSSN><orig>1</orig></ICMSSN></ICMS>",
     "TAG:<det nItem=\"1\"><imposto><ICMS><ICMSSN> ID:N12a/CSOSN(Código de Situação da Operação – Simples Nacional) - "
     "Nenhum valor informado."},
    // Single-phase fuels, whatever the regime.
    {"cst02", 4.00, crtRegimeNormal, dfe::cst02, dfe::csosnVazio, true, nullptr,
     "<ICMS><ICMS02><orig>1</orig><CST>02</CST>" X_MONO "</ICMS02></ICMS>"},
    {"cst15", 4.00, crtRegimeNormal, dfe::cst15, dfe::csosnVazio, true, nullptr,
     "<ICMS><ICMS15><orig>1</orig><CST>15</CST>" X_MONO "<qBCMonoReten>500.0000</qBCMonoReten>"
     "<adRemICMSReten>0.5000</adRemICMSReten><vICMSMonoReten>250.00</vICMSMonoReten>"
     "<pRedAdRem>10.00</pRedAdRem><motRedAdRem>9</motRedAdRem></ICMS15></ICMS>"},
    {"cst53 no Simples", 4.00, crtSimplesNacional, dfe::cst53, dfe::csosn101, true, nullptr,
     "<ICMS><ICMS53><orig>1</orig><CST>53</CST><qBCMono>1000.0000</qBCMono>"
     "<adRemICMS>1.2345</adRemICMS><vICMSMonoOp>300.00</vICMSMonoOp><pDif>33.3333</pDif>"
     "<vICMSMonoDif>50.00</vICMSMonoDif><vICMSMono>1234.50</vICMSMono>"
     "<qBCMonoDif>200.0000</qBCMonoDif><adRemICMSDif>0.2500</adRemICMSDif></ICMS53></ICMS>"},
    {"cst61 no Simples", 4.00, crtSimplesNacional, dfe::cst61, dfe::csosn102, true, nullptr,
     "<ICMS><ICMS61><orig>1</orig><CST>61</CST><qBCMonoRet>100.0000</qBCMonoRet>"
     "<adRemICMSRet>0.7500</adRemICMSRet><vICMSMonoRet>75.00</vICMSMonoRet></ICMS61></ICMS>"},
};

// The conditions of the blocks: versions, zero values, the partilha member, the forcing
// options and the states that require the deferral rows.
const TCasoICMS kCondicoes[] = {
    {"cstPart10 sem dados", 4.00, crtRegimeNormal, dfe::cstPart10, dfe::csosnVazio, false,
     nullptr,
     "<ICMS><ICMSPart><orig>0</orig><CST>10</CST><modBC>0</modBC><vBC>0.00</vBC>"
     "<pICMS>0.0000</pICMS><vICMS>0.00</vICMS><modBCST>0</modBCST><vBCST>0.00</vBCST>"
     "<pICMSST>0.0000</pICMSST><vICMSST>0.00</vICMSST><pBCOp>0.0000</pBCOp>"
     "</ICMSPart></ICMS>",
     "TAG:<det nItem=\"1\"><imposto><ICMS><ICMSPart> ID:N24/UFST(UF para qual é devido o ICMS ST) - Nenhum valor informado."},
    {"cst10 sem dados", 4.00, crtRegimeNormal, dfe::cst10, dfe::csosnVazio, false, nullptr,
     "<ICMS><ICMS10><orig>0</orig><CST>10</CST><modBC>0</modBC><vBC>0.00</vBC>"
     "<pICMS>0.0000</pICMS><vICMS>0.00</vICMS><modBCST>0</modBCST><vBCST>0.00</vBCST>"
     "<pICMSST>0.0000</pICMSST><vICMSST>0.00</vICMSST></ICMS10></ICMS>"},
    {"ICMS00 pFCP sem vFCP", 4.00, crtRegimeNormal, dfe::cst00, dfe::csosnVazio, false,
     [](TNFe& n, TNFeXmlWriterOptions&) { Icms(n).pFCP = 2; },
     "<ICMS><ICMS00><orig>0</orig><CST>00</CST><modBC>0</modBC><vBC>0.00</vBC>"
     "<pICMS>0.0000</pICMS><vICMS>0.00</vICMS><pFCP>2.0000</pFCP><vFCP>0.00</vFCP>"
     "</ICMS00></ICMS>"},
    {"ICMS00 3.10 sem FCP", 3.10, crtRegimeNormal, dfe::cst00, dfe::csosnVazio, true, nullptr,
     "<ICMS><ICMS00><orig>1</orig><CST>00</CST>" X_OP "</ICMS00></ICMS>"},
    {"ICMS00 2.00 taxas com duas casas", 2.00, crtRegimeNormal, dfe::cst00, dfe::csosnVazio,
     true, nullptr,
     "<ICMS><ICMS00><orig>1</orig><CST>00</CST><modBC>3</modBC><vBC>100.00</vBC>"
     "<pICMS>18.00</pICMS><vICMS>16.20</vICMS></ICMS00></ICMS>"},
    {"ICMS20 3.10 sem indDeduzDeson", 3.10, crtRegimeNormal, dfe::cst20, dfe::csosnVazio, true,
     nullptr,
     "<ICMS><ICMS20><orig>1</orig><CST>20</CST>" X_OP_RED
     "<vICMSDeson>4.00</vICMSDeson><motDesICMS>9</motDesICMS></ICMS20></ICMS>"},
    {"ICMS20 3.00 sem desoneracao", 3.00, crtRegimeNormal, dfe::cst20, dfe::csosnVazio, true,
     nullptr,
     "<ICMS><ICMS20><orig>1</orig><CST>20</CST><modBC>3</modBC><pRedBC>10.00</pRedBC>"
     "<vBC>100.00</vBC><pICMS>18.00</pICMS><vICMS>16.20</vICMS></ICMS20></ICMS>"},
    {"ICMS70 3.00 com desoneracao", 3.00, crtRegimeNormal, dfe::cst70, dfe::csosnVazio, true,
     nullptr,
     "<ICMS><ICMS70><orig>1</orig><CST>70</CST><modBC>3</modBC><pRedBC>10.00</pRedBC>"
     "<vBC>100.00</vBC><pICMS>18.00</pICMS><vICMS>16.20</vICMS><modBCST>4</modBCST>"
     "<pMVAST>40.00</pMVAST><pRedBCST>5.00</pRedBCST><vBCST>140.00</vBCST>"
     "<pICMSST>17.00</pICMSST><vICMSST>7.60</vICMSST><vICMSDeson>4.00</vICMSDeson>"
     "<motDesICMS>9</motDesICMS></ICMS70></ICMS>"},
    {"ICMS40 2.00 sem vICMS", 2.00, crtRegimeNormal, dfe::cst40, dfe::csosnVazio, false,
     nullptr, "<ICMS><ICMS40><orig>0</orig><CST>40</CST></ICMS40></ICMS>"},
    {"ICMS40 2.00 com vICMS", 2.00, crtRegimeNormal, dfe::cst40, dfe::csosnVazio, true, nullptr,
     "<ICMS><ICMS40><orig>1</orig><CST>40</CST><vICMS>16.20</vICMS><motDesICMS>9</motDesICMS>"
     "</ICMS40></ICMS>"},
    {"ICMS51 SP exige os zeros", 4.00, crtRegimeNormal, dfe::cst51, dfe::csosnVazio, false,
     [](TNFe& n, TNFeXmlWriterOptions&) { n.Ide.cUF = 35; },
     "<ICMS><ICMS51><orig>0</orig><CST>51</CST><modBC>0</modBC><pRedBC>0.0000</pRedBC>"
     "<vBC>0.00</vBC><pICMS>0.0000</pICMS><vICMSOp>0.00</vICMSOp><pDif>0.0000</pDif>"
     "<vICMSDif>0.00</vICMSDif><vICMS>0.00</vICMS></ICMS51></ICMS>"},
    {"ICMS51 MG omite os zeros", 4.00, crtRegimeNormal, dfe::cst51, dfe::csosnVazio, false,
     [](TNFe& n, TNFeXmlWriterOptions&) { n.Ide.cUF = 31; },
     "<ICMS><ICMS51><orig>0</orig><CST>51</CST><modBC>0</modBC></ICMS51></ICMS>"},
    {"ICMS51 SP sem modBC", 4.00, crtRegimeNormal, dfe::cst51, dfe::csosnVazio, false,
     [](TNFe& n, TNFeXmlWriterOptions&) {
       n.Ide.cUF = 35;
       Icms(n).modBC = dbiNenhum;
     },
     "<ICMS><ICMS51><orig>0</orig><CST>51</CST><pRedBC>0.0000</pRedBC>"
     "<vBC>0.00</vBC><pICMS>0.0000</pICMS><vICMSOp>0.00</vICMSOp><pDif>0.0000</pDif>"
     "<vICMSDif>0.00</vICMSDif><vICMS>0.00</vICMS></ICMS51></ICMS>"},
    {"ICMS60 sem valores", 4.00, crtRegimeNormal, dfe::cst60, dfe::csosnVazio, false, nullptr,
     "<ICMS><ICMS60><orig>0</orig><CST>60</CST></ICMS60></ICMS>"},
    {"ICMS60 rejeicao 938 forcada", 4.00, crtRegimeNormal, dfe::cst60, dfe::csosnVazio, false,
     [](TNFe&, TNFeXmlWriterOptions& o) { o.ForcarGerarTagRejeicao938 = fgtSempre; },
     "<ICMS><ICMS60><orig>0</orig><CST>60</CST><vBCSTRet>0.00</vBCSTRet><pST>0.0000</pST>"
     "<vICMSSubstituto>0.00</vICMSSubstituto><vICMSSTRet>0.00</vICMSSTRet></ICMS60></ICMS>"},
    {"ICMS60 rejeicao 906 em homologacao", 4.00, crtRegimeNormal, dfe::cst60, dfe::csosnVazio,
     false,
     [](TNFe& n, TNFeXmlWriterOptions& o) {
       o.ForcarGerarTagRejeicao906 = fgtSomenteHomologacao;
       n.Ide.tpAmb = dfe::taHomologacao;
       n.Ide.indFinal = cfConsumidorFinal;
     },
     "<ICMS><ICMS60><orig>0</orig><CST>60</CST><pRedBCEfet>0.0000</pRedBCEfet>"
     "<vBCEfet>0.00</vBCEfet><pICMSEfet>0.0000</pICMSEfet><vICMSEfet>0.00</vICMSEfet>"
     "</ICMS60></ICMS>"},
    {"ICMS60 906 sem consumidor final", 4.00, crtRegimeNormal, dfe::cst60, dfe::csosnVazio,
     false,
     [](TNFe& n, TNFeXmlWriterOptions& o) {
       o.ForcarGerarTagRejeicao906 = fgtSomenteHomologacao;
       n.Ide.tpAmb = dfe::taHomologacao;
       n.Ide.indFinal = cfNao;
     },
     "<ICMS><ICMS60><orig>0</orig><CST>60</CST></ICMS60></ICMS>"},
    {"ICMS60 906 em producao", 4.00, crtRegimeNormal, dfe::cst60, dfe::csosnVazio, false,
     [](TNFe& n, TNFeXmlWriterOptions& o) {
       o.ForcarGerarTagRejeicao906 = fgtSomenteHomologacao;
       n.Ide.tpAmb = dfe::taProducao;
       n.Ide.indFinal = cfConsumidorFinal;
     },
     "<ICMS><ICMS60><orig>0</orig><CST>60</CST></ICMS60></ICMS>"},
    {"ICMSST sem valores", 4.00, crtRegimeNormal, dfe::cstRep41, dfe::csosnVazio, false,
     nullptr,
     "<ICMS><ICMSST><orig>0</orig><CST>41</CST><vBCSTRet>0.00</vBCSTRet>"
     "<vICMSSTRet>0.00</vICMSSTRet><vBCSTDest>0.00</vBCSTDest><vICMSSTDest>0.00</vICMSSTDest>"
     "</ICMSST></ICMS>"},
    {"ICMS90 sem operacao propria", 4.00, crtRegimeNormal, dfe::cst90, dfe::csosnVazio, false,
     [](TNFe& n, TNFeXmlWriterOptions&) { Icms(n).cBenefRBC = "SP123456"; },
     "<ICMS><ICMS90><orig>0</orig><CST>90</CST></ICMS90></ICMS>"},
    {"ICMSPart 90 sem operacao propria", 4.00, crtRegimeNormal, dfe::cstPart90,
     dfe::csosnVazio, false, [](TNFe& n, TNFeXmlWriterOptions&) { Icms(n).UFST = "SP"; },
     "<ICMS><ICMSPart><orig>0</orig><CST>90</CST><pBCOp>0.0000</pBCOp><UFST>SP</UFST>"
     "</ICMSPart></ICMS>"},
    {"ICMS90 FCP opcional", 4.00, crtRegimeNormal, dfe::cst90, dfe::csosnVazio, false,
     [](TNFe& n, TNFeXmlWriterOptions&) { Icms(n).pFCP = 2; },
     "<ICMS><ICMS90><orig>0</orig><CST>90</CST><pFCP>2.0000</pFCP></ICMS90></ICMS>"},
    {"ICMSPart 90 sem FCP", 4.00, crtRegimeNormal, dfe::cstPart90, dfe::csosnVazio, false,
     [](TNFe& n, TNFeXmlWriterOptions&) {
       Icms(n).pFCP = 2;
       Icms(n).UFST = "SP";
     },
     "<ICMS><ICMSPart><orig>0</orig><CST>90</CST><pBCOp>0.0000</pBCOp><UFST>SP</UFST>"
     "</ICMSPart></ICMS>"},
    {"csosn103 sem origem", 4.00, crtSimplesNacional, dfe::cstVazio, dfe::csosn103, false,
     [](TNFe& n, TNFeXmlWriterOptions&) { Icms(n).orig = dfe::oeVazio; },
     "<ICMS><ICMSSN102><CSOSN>103</CSOSN></ICMSSN102></ICMS>"},
    {"csosn101 origem exigida", 4.00, crtSimplesNacional, dfe::cstVazio, dfe::csosn101, false,
     [](TNFe& n, TNFeXmlWriterOptions&) { Icms(n).orig = dfe::oeVazio; },
     "<ICMS><ICMSSN101><CSOSN>101</CSOSN><pCredSN>0.0000</pCredSN>"
     "<vCredICMSSN>0.00</vCredICMSSN></ICMSSN101></ICMS>",
     "TAG:<det nItem=\"1\"><imposto><ICMS><ICMSSN101> ID:N11/orig(Origem da mercadoria) - Nenhum valor informado."},
    {"csosn201 3.10 sem FCPST", 3.10, crtSimplesNacional, dfe::cstVazio, dfe::csosn201, true,
     nullptr,
     "<ICMS><ICMSSN201><orig>1</orig><CSOSN>201</CSOSN>" X_ST X_CREDSN "</ICMSSN201></ICMS>"},
    {"csosn500 3.10", 3.10, crtSimplesNacional, dfe::cstVazio, dfe::csosn500, false,
     [](TNFe& n, TNFeXmlWriterOptions&) { Icms(n).vBCSTRet = 10; },
     "<ICMS><ICMSSN500><orig>0</orig><CSOSN>500</CSOSN><vBCSTRet>10.00</vBCSTRet>"
     "<vICMSSTRet>0.00</vICMSSTRet></ICMSSN500></ICMS>"},
    {"csosn500 sem valores", 4.00, crtSimplesNacional, dfe::cstVazio, dfe::csosn500, false,
     nullptr, "<ICMS><ICMSSN500><orig>0</orig><CSOSN>500</CSOSN></ICMSSN500></ICMS>"},
    {"csosn900 so ST", 4.00, crtSimplesNacional, dfe::cstVazio, dfe::csosn900, false,
     [](TNFe& n, TNFeXmlWriterOptions&) {
       Icms(n).vBCST = 50;
       Icms(n).vCredICMSSN = 3;
     },
     "<ICMS><ICMSSN900><orig>0</orig><CSOSN>900</CSOSN><modBCST>0</modBCST>"
     "<vBCST>50.00</vBCST><pICMSST>0.0000</pICMSST><vICMSST>0.00</vICMSST>"
     "</ICMSSN900></ICMS>"},
    {"ICMS53 diferimento total", 4.00, crtRegimeNormal, dfe::cst53, dfe::csosnVazio, false,
     [](TNFe& n, TNFeXmlWriterOptions&) { Icms(n).pDif = 100; },
     "<ICMS><ICMS53><orig>0</orig><CST>53</CST><qBCMono>0.0000</qBCMono><pDif>100.00</pDif>"
     "</ICMS53></ICMS>"},
    {"ICMS53 so quantidade", 4.00, crtRegimeNormal, dfe::cst53, dfe::csosnVazio, false,
     [](TNFe& n, TNFeXmlWriterOptions&) { Icms(n).qBCMono = 10; },
     "<ICMS><ICMS53><orig>0</orig><CST>53</CST><qBCMono>10.0000</qBCMono></ICMS53></ICMS>"},
    {"ICMS15 reducao zero com quantidade", 4.00, crtRegimeNormal, dfe::cst15, dfe::csosnVazio,
     false, [](TNFe& n, TNFeXmlWriterOptions&) { Icms(n).qBCMono = 1000; },
     "<ICMS><ICMS15><orig>0</orig><CST>15</CST><qBCMono>1000.0000</qBCMono>"
     "<adRemICMS>0.0000</adRemICMS><vICMSMono>0.00</vICMSMono>"
     "<qBCMonoReten>0.0000</qBCMonoReten><adRemICMSReten>0.0000</adRemICMSReten>"
     "<vICMSMonoReten>0.00</vICMSMonoReten><pRedAdRem>0.00</pRedAdRem>"
     "<motRedAdRem>1</motRedAdRem></ICMS15></ICMS>"},
    {"ICMS15 sem quantidade", 4.00, crtRegimeNormal, dfe::cst15, dfe::csosnVazio, false,
     [](TNFe& n, TNFeXmlWriterOptions&) { Icms(n).pRedAdRem = 10; },
     "<ICMS><ICMS15><orig>0</orig><CST>15</CST><qBCMono>0.0000</qBCMono>"
     "<adRemICMS>0.0000</adRemICMS><vICMSMono>0.00</vICMSMono>"
     "<qBCMonoReten>0.0000</qBCMonoReten><adRemICMSReten>0.0000</adRemICMSReten>"
     "<vICMSMonoReten>0.00</vICMSMonoReten></ICMS15></ICMS>"},
    {"ICMS02 zeros exigidos", 4.00, crtRegimeNormal, dfe::cst02, dfe::csosnVazio, false,
     nullptr,
     "<ICMS><ICMS02><orig>0</orig><CST>02</CST><qBCMono>0.0000</qBCMono>"
     "<adRemICMS>0.0000</adRemICMS><vICMSMono>0.00</vICMSMono></ICMS02></ICMS>"},
};

struct TResultado {
  std::string xml;
  std::vector<std::string> alertas;
};

TResultado EscreverWriterIcms(const TCasoICMS& c) {
  TNFe nota = exemplos::NotaUmItem(c.versao, c.crt);
  TICMS& icms = nota.Det.Items(0).Imposto.ICMS;
  icms = TICMS{};
  if (c.preenchido) Preencher(icms);
  icms.CST = c.cst;
  icms.CSOSN = c.csosn;
  TNFeXmlWriter w(nota);
  if (c.ajuste) c.ajuste(nota, w.Opcoes());
  w.GerarXml();
  const dfe::TRUViXmlNode* no = exemplos::Caminho(w, {"infNFe", "det", "imposto", "ICMS"});
  TResultado r;
  r.xml = no ? no->OuterXml() : "(sem ICMS)";
  r.alertas.assign(w.ListaDeAlertas().begin(), w.ListaDeAlertas().end());
  return r;
}

template <std::size_t N>
void ConferirCasos(const TCasoICMS (&casos)[N]) {
  for (const TCasoICMS& c : casos) {
    SCOPED_TRACE(c.nome);
    const TResultado r = EscreverWriterIcms(c);
    EXPECT_EQ(r.xml, c.xml);
    if (c.alerta) {
      EXPECT_NE(std::find(r.alertas.begin(), r.alertas.end(), c.alerta), r.alertas.end())
          << "alerta ausente: " << c.alerta;
    }
  }
}

TEST(NFeXmlWriterICMS, CadaGrupoEscreveSeusCamposNaOrdem) { ConferirCasos(kGrupos); }

TEST(NFeXmlWriterICMS, CondicoesDosBlocos) { ConferirCasos(kCondicoes); }

// One item per situation, every value filled except those the official group has no place
// for: the partilha fields outside ICMSPart, and in ICMSPart the FCP, the FCP deferral, the
// relief of the tax substitution and the benefit code. The classic package also lacks the
// relief of ICMSPart and the benefit code and both deferrals of ICMS90.
TNFe NotaDeSituacoes(bool reforma, TpcnCRT crt, std::initializer_list<dfe::TCSTIcms> csts,
                     std::initializer_list<dfe::TCSOSNIcms> csosns) {
  TNFe n = exemplos::NotaUmItem(4.00, crt);
  n.Det.Clear();
  const auto item = [&n]() -> TICMS& {
    TICMS& i = exemplos::NovoItem(n, 1, 100).Imposto.ICMS;
    Preencher(i);
    return i;
  };
  for (dfe::TCSTIcms cst : csts) {
    TICMS& i = item();
    i.CST = cst;
    const bool partilha = cst == dfe::cstPart10 || cst == dfe::cstPart90;
    if (!partilha) {
      i.UFST.clear();
      i.pBCOp = 0;
    }
    if (partilha && !reforma) i.vICMSDeson = 0;
    if (cst == dfe::cst90 && !reforma) {
      i.cBenefRBC.clear();
      i.vICMSOp = i.pDif = i.vICMSDif = 0;
      i.pFCPDif = i.vFCPDif = i.vFCPEfet = 0;
    }
    if (cst == dfe::cstPart10) {
      i.vBCFCP = i.pFCP = i.vFCP = 0;
      i.vICMSSTDeson = 0;
    }
    if (cst == dfe::cstPart90) {
      i.pFCPDif = i.vFCPDif = i.vFCPEfet = 0;
      i.cBenefRBC.clear();
    }
  }
  for (dfe::TCSOSNIcms csosn : csosns) item().CSOSN = csosn;
  exemplos::FecharTotais(n);
  n.pag.Clear();
  exemplos::PagamentoEmDinheiro(n);
  return n;
}

TEST(NFeXmlWriterICMS, GruposValidosNoSchemaOficial) {
  QV_REQUIRE_SCHEMAS();
  for (const bool reforma : {false, true}) {
    const char* pacote = reforma ? exemplos::kPacoteReforma : exemplos::kPacoteClassico;
    const struct {
      const char* nome;
      TNFe nota;
    } notas[] = {
        {"regime normal",
         NotaDeSituacoes(reforma, crtRegimeNormal,
                         {dfe::cst00, dfe::cst10, dfe::cstPart10, dfe::cst20, dfe::cst30,
                          dfe::cst40, dfe::cst41, dfe::cst50, dfe::cst51, dfe::cst60,
                          dfe::cst70, dfe::cst90, dfe::cstPart90, dfe::cstRep41,
                          dfe::cstRep60, dfe::cst02, dfe::cst15, dfe::cst53, dfe::cst61},
                         {})},
        {"simples nacional",
         NotaDeSituacoes(reforma, crtSimplesNacional, {},
                         {dfe::csosn101, dfe::csosn102, dfe::csosn103, dfe::csosn201,
                          dfe::csosn202, dfe::csosn203, dfe::csosn300, dfe::csosn400,
                          dfe::csosn500, dfe::csosn900})},
        {"exemplo regime normal", exemplos::NotaRegimeNormal()},
        {"exemplo simples nacional", exemplos::NotaSimplesNacional()},
    };
    for (const auto& caso : notas) {
      SCOPED_TRACE(std::string(caso.nome) + " / " + pacote);
      TNFe nota = caso.nota;
      exemplos::AssinaturaFicticia(nota);
      TNFeXmlWriter w(nota);
      w.GerarXml();
      const exemplos::TResultadoSchema r = exemplos::ValidarSchema(w.Document().Xml(), pacote);
      EXPECT_TRUE(r.valido) << r.mensagens;
    }
  }
}

}  // namespace
}  // namespace nfe
