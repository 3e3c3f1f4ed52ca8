#include "fiscal/nfe/model/nfe.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/rtl/exceptions.h"

namespace nfe {
namespace {

using namespace dfe;

// ---- A walk over every field of the model --------------------------------------------------
//
// Campos(v, group) hands each field of the group to the walker in declaration order: v(name,
// field) for a value, v.Grupo(name, group) for an owned group, v.Lista(name, list) for a list.
// The walker either fills each value from a running seed or checks that it holds the value
// that seed gives, so one list of fields serves both.

#define C(f) v(#f, x.f)
#define G(f) v.Grupo(#f, x.f)
#define L(f) v.Lista(#f, x.f)

template <class V> void Campos(V& v, TFusoLido& x) { C(valor); C(fuso); }
template <class V> void Campos(V& v, TgDif& x) { C(pDif); C(vDif); C(Informado); }
template <class V> void Campos(V& v, TgDevTrib& x) { C(pDevTrib); C(vDevTrib); C(Informado); }
template <class V> void Campos(V& v, TgRed& x) { C(pRedAliq); C(pAliqEfet); C(Informado); }
template <class V> void Campos(V& v, TgALCZFMCBS& x) {
  C(tpALCZFMCBS); C(nProcSuframa); C(pAliqEfetRegCBS); C(vTribRegCBS);
}
template <class V> void Campos(V& v, TgIBSUFValores& x) {
  C(pIBSUF); G(gDif); G(gDevTrib); G(gRed); C(vIBSUF);
}
template <class V> void Campos(V& v, TgIBSMunValores& x) {
  C(pIBSMun); G(gDif); G(gDevTrib); G(gRed); C(vIBSMun);
}
template <class V> void Campos(V& v, TgCBSValores& x) {
  C(pCBS); G(gDif); G(gDevTrib); G(gRed); C(vCBS); G(gALCZFMCBS);
}
template <class V> void Campos(V& v, TgTribRegular& x) {
  C(CSTReg); C(cClassTribReg); C(pAliqEfetRegIBSUF); C(vTribRegIBSUF); C(pAliqEfetRegIBSMun);
  C(vTribRegIBSMun); C(pAliqEfetRegCBS); C(vTribRegCBS);
}
template <class V> void Campos(V& v, TgTribCompraGov& x) {
  C(pAliqIBSUF); C(vTribIBSUF); C(pAliqIBSMun); C(vTribIBSMun); C(pAliqCBS); C(vTribCBS);
  C(Informado);
}
template <class V> void Campos(V& v, TgIBSCBS& x) {
  C(vBC); C(vIBS); G(gIBSUF); G(gIBSMun); G(gCBS); G(gTribRegular); G(gTribCompraGov);
}
template <class V> void Campos(V& v, TgMonoPadraoIBSQtde& x) {
  C(qBCMono); C(adRemIBS); C(vIBSMono); C(Informado);
}
template <class V> void Campos(V& v, TgMonoRetenIBSQtde& x) {
  C(qBCMonoReten); C(adRemIBSReten); C(vIBSMonoReten); C(Informado);
}
template <class V> void Campos(V& v, TgMonoRetIBS& x) {
  C(vIBSMonoRet); C(qBCMonoRet); C(adRemIBSRet); C(Informado);
}
template <class V> void Campos(V& v, TgMonoDifIBS& x) { C(pDifIBS); C(vIBSMonoDif); C(Informado); }
template <class V> void Campos(V& v, TgpBioDiferencaIBS& x) { C(qBCBioComb); C(vIBSDiferenca); }
template <class V> void Campos(V& v, TgMonoPadraoIBSAliq& x) {
  C(vBCMono); C(pAliqMonoUF); C(vIBSMonoUF); C(pAliqMonoMun); C(vIBSMonoMun); C(vIBSMono);
}
template <class V> void Campos(V& v, TgMonoRetenIBSAliq& x) {
  C(vBCMonoReten); C(pAliqMonoReten); C(vIBSMonoReten);
}
template <class V> void Campos(V& v, TgMonoPadraoCBSQtde& x) {
  C(qBCMono); C(adRemCBS); C(vCBSMono); C(Informado);
}
template <class V> void Campos(V& v, TgMonoRetenCBSQtde& x) {
  C(qBCMonoReten); C(adRemCBSReten); C(vCBSMonoReten); C(Informado);
}
template <class V> void Campos(V& v, TgMonoRetCBS& x) {
  C(vCBSMonoRet); C(qBCMonoRet); C(adRemCBSRet); C(Informado);
}
template <class V> void Campos(V& v, TgMonoDifCBS& x) { C(pDifCBS); C(vCBSMonoDif); C(Informado); }
template <class V> void Campos(V& v, TgpBioDiferencaCBS& x) { C(qBCBioComb); C(vCBSDiferenca); }
template <class V> void Campos(V& v, TgMonoPadraoCBSAliq& x) {
  C(vBCMono); C(pAliqMonoCBS); C(vCBSMono);
}
template <class V> void Campos(V& v, TgMonoRetenCBSAliq& x) {
  C(vBCMonoReten); C(pAliqMonoReten); C(vCBSMonoReten);
}
template <class V> void Campos(V& v, TgIBSMonoAdRem& x) {
  G(gMonoPadrao); G(gMonoReten); G(gMonoRet); G(gpBioDiferenca); G(gMonoDif);
}
template <class V> void Campos(V& v, TgIBSMonoAdValorem& x) {
  G(gMonoPadrao); G(gMonoReten); G(gMonoRet); G(gpBioDiferenca);
}
template <class V> void Campos(V& v, TgCBSMonoAdRem& x) {
  G(gMonoPadrao); G(gMonoReten); G(gMonoRet); G(gpBioDiferenca); G(gMonoDif);
}
template <class V> void Campos(V& v, TgCBSMonoAdValorem& x) {
  G(gMonoPadrao); G(gMonoReten); G(gMonoRet); G(gpBioDiferenca);
}
template <class V> void Campos(V& v, TgIBSCBSMono& x) {
  G(gIBSMonoAdRem); G(gIBSMonoAdValorem); G(gCBSMonoAdRem); G(gCBSMonoAdValorem);
  C(vTotIBSMonoItem); C(vTotCBSMonoItem); C(Informado);
}
template <class V> void Campos(V& v, TgTransfCred& x) { C(vIBS); C(vCBS); }
template <class V> void Campos(V& v, TgAjusteCompet& x) { C(competApur); C(vIBS); C(vCBS); }
template <class V> void Campos(V& v, TgEstornoCred& x) {
  C(vIBSEstCred); C(vCBSEstCred); C(Informado);
}
template <class V> void Campos(V& v, TgIBSCBSCredPres& x) {
  C(pCredPres); C(vCredPres); C(vCredPresCondSus); C(Informado); C(CondSus);
}
template <class V> void Campos(V& v, TgCredPresOper& x) {
  C(vBCCredPres); C(cCredPres); G(gIBSCredPres); G(gCBSCredPres);
}
template <class V> void Campos(V& v, TCredPresIBSZFM& x) {
  C(competApur); C(tpCredPresIBSZFM); C(vCredPresIBSZFM);
}
template <class V> void Campos(V& v, TIBSCBS& x) {
  C(CST); C(cClassTrib); C(indDoacao); G(gIBSCBS); G(gIBSCBSMono); G(gTransfCred);
  G(gAjusteCompet); G(gEstornoCred); G(gCredPresOper); G(gCredPresIBSZFM);
}
template <class V> void Campos(V& v, TDFeReferenciado& x) { C(chaveAcesso); C(nItem); }
template <class V> void Campos(V& v, TgIS& x) {
  C(CSTIS); C(cClassTribIS); C(vBCIS); C(pIS); C(adRemIS); C(uTrib); C(qTrib); C(vIS);
  C(pISEspec); C(Informado);
}
template <class V> void Campos(V& v, TDFErefCollectionItem& x) { C(refDFeChave); }
template <class V> void Campos(V& v, TgCompraGov& x) {
  C(tpEnteGov); C(pRedutor); C(tpOperGov); L(refDFeAnt); C(Informado);
}
template <class V> void Campos(V& v, TrefDFePagAntCollectionItem& x) { C(refDFEChave); }
template <class V> void Campos(V& v, TgPagAntecipado& x) { L(refNFe); }
template <class V> void Campos(V& v, TISTot& x) { C(vIS); C(Informado); }
template <class V> void Campos(V& v, TgIBSUFTot& x) { C(vDif); C(vDevTrib); C(vIBSUF); }
template <class V> void Campos(V& v, TgIBSMunTot& x) { C(vDif); C(vDevTrib); C(vIBSMun); }
template <class V> void Campos(V& v, TgIBS& x) {
  G(gIBSUFTot); G(gIBSMunTot); C(vIBS); C(vCredPres); C(vCredPresCondSus); C(Informado);
}
template <class V> void Campos(V& v, TgCBS& x) {
  C(vDif); C(vDevTrib); C(vCBS); C(vCredPres); C(vCredPresCondSus); C(Informado);
}
template <class V> void Campos(V& v, TgMono& x) {
  C(vIBSMono); C(vCBSMono); C(vIBSMonoReten); C(vCBSMonoReten); C(vIBSMonoRet); C(vCBSMonoRet);
  C(Informado);
}
template <class V> void Campos(V& v, TIBSCBSTot& x) {
  C(vBCIBSCBS); G(gIBS); G(gCBS); G(gMono); G(gEstornoCred); C(Informado);
}

template <class V> void Campos(V& v, TinfNFe& x) { C(ID); C(Versao); }
template <class V> void Campos(V& v, TinfProdNFF& x) { C(cProdFisco); C(cOperNFF); }
template <class V> void Campos(V& v, TinfSolicNFF& x) { C(xSolic); }
template <class V> void Campos(V& v, TinfProdEmb& x) { C(xEmb); C(qVolEmb); C(uEmb); }
template <class V> void Campos(V& v, TRefNF& x) {
  C(cUF); C(AAMM); C(CNPJ); C(modelo); C(serie); C(nNF);
}
template <class V> void Campos(V& v, TRefNFP& x) {
  C(cUF); C(AAMM); C(CNPJCPF); C(IE); C(modelo); C(serie); C(nNF);
}
template <class V> void Campos(V& v, TRefECF& x) { C(modelo); C(nECF); C(nCOO); }
template <class V> void Campos(V& v, TNFrefCollectionItem& x) {
  C(refNFe); C(refNFeSig); C(refCTe); G(RefNF); G(RefECF); G(RefNFP);
}
template <class V> void Campos(V& v, TIde& x) {
  C(cUF); C(cNF); C(natOp); C(indPag); C(modelo); C(serie); C(nNF); C(dEmi); C(dSaiEnt);
  C(hSaiEnt); C(tpNF); C(idDest); C(cMunFG); L(NFref); C(tpImp); C(tpEmis); C(cDV); C(tpAmb);
  C(finNFe); C(indFinal); C(indPres); C(indIntermed); C(cIndOp); C(procEmi); C(verProc);
  C(dhCont); C(xJust); C(dPrevEntrega); C(cMunFGIBS); C(tpNFDebito); C(tpNFCredito);
  G(gCompraGov); G(gPagAntecipado); G(dhEmiFuso); G(dhSaiEntFuso); G(dhContFuso);
}
template <class V> void Campos(V& v, TinfNFeSupl& x) { C(qrCode); C(urlChave); }
template <class V> void Campos(V& v, TinfPAA& x) {
  C(CNPJPAA); C(SignatureValue); C(Modulus); C(Exponent);
}
template <class V> void Campos(V& v, TProtocoloDFe& x) {
  C(Id); C(tpAmb); C(verAplic); C(chDFe); C(dhRecbto); G(dhRecbtoFuso); C(nProt); C(digVal);
  C(cStat);
  C(xMotivo); C(cMsg); C(xMsg);
}
template <class V> void Campos(V& v, TSignature& x) {
  C(URI); C(DigestValue); C(SignatureValue); C(X509Certificate); C(IdSignature);
  C(IdSignatureValue);
}

template <class V> void Campos(V& v, TEndereco& x) {
  C(xLgr); C(nro); C(xCpl); C(xBairro); C(cMun); C(xMun); C(UF); C(CEP); C(cPais); C(xPais);
  C(fone);
}
template <class V> void Campos(V& v, TEmit& x) {
  C(CNPJCPF); C(xNome); C(xFant); G(EnderEmit); C(IE); C(IEST); C(IM); C(CNAE); C(CRT);
  C(ISUFEmit);
}
template <class V> void Campos(V& v, TAvulsa& x) {
  C(CNPJ); C(xOrgao); C(matr); C(xAgente); C(fone); C(UF); C(nDAR); C(dEmi); C(vDAR);
  C(repEmi); C(dPag);
}
template <class V> void Campos(V& v, TDest& x) {
  C(CNPJCPF); C(idEstrangeiro); C(xNome); G(EnderDest); C(indIEDest); C(IE); C(ISUF); C(IM);
  C(Email);
}
template <class V> void Campos(V& v, TLocalRetiradaEntrega& x) {
  C(CNPJCPF); C(xNome); C(xLgr); C(nro); C(xCpl); C(xBairro); C(cMun); C(xMun); C(UF); C(CEP);
  C(cPais); C(xPais); C(fone); C(Email); C(IE);
}
template <class V> void Campos(V& v, TautXMLCollectionItem& x) { C(CNPJCPF); }
template <class V> void Campos(V& v, TinfIntermed& x) { C(CNPJ); C(idCadIntTran); }
template <class V> void Campos(V& v, TinfRespTec& x) {
  C(CNPJ); C(xContato); C(email); C(fone); C(idCSRT); C(hashCSRT);
}
template <class V> void Campos(V& v, TdefensivoCollectionItem& x) {
  C(nReceituario); C(CPFRespTec);
}
template <class V> void Campos(V& v, TguiaTransito& x) {
  C(UFGuia); C(tpGuia); C(serieGuia); C(nGuia);
}
template <class V> void Campos(V& v, Tagropecuario& x) { L(defensivo); G(guiaTransito); }

template <class V> void Campos(V& v, TICMS& x) {
  C(orig); C(CST); C(CSOSN); C(modBC); C(pRedBC); C(vBC); C(pICMS); C(vICMS); C(modBCST);
  C(pMVAST); C(pRedBCST); C(vBCST); C(pICMSST); C(vICMSST); C(UFST); C(pBCOp); C(vBCSTRet);
  C(vICMSSTRet); C(motDesICMS); C(pCredSN); C(vCredICMSSN); C(vBCSTDest); C(vICMSSTDest);
  C(vICMSDeson); C(vICMSOp); C(pDif); C(vICMSDif); C(vBCFCP); C(pFCP); C(vFCP); C(vBCFCPST);
  C(pFCPST); C(vFCPST); C(vBCFCPSTRet); C(pFCPSTRet); C(vFCPSTRet); C(pST); C(pRedBCEfet);
  C(vBCEfet); C(pICMSEfet); C(vICMSEfet); C(vICMSSubstituto); C(vICMSSTDeson); C(motDesICMSST);
  C(pFCPDif); C(vFCPDif); C(vFCPEfet); C(adRemICMS); C(vICMSMono); C(qBCMono); C(adRemICMSReten);
  C(vICMSMonoReten); C(qBCMonoReten); C(pRedAdRem); C(motRedAdRem); C(vICMSMonoOp);
  C(qBCMonoDif); C(adRemICMSDif); C(vICMSMonoDif); C(adRemICMSRet); C(vICMSMonoRet);
  C(qBCMonoRet); C(indDeduzDeson); C(cBenefRBC);
}
template <class V> void Campos(V& v, TIPI& x) {
  C(clEnq); C(CNPJProd); C(cSelo); C(qSelo); C(cEnq); C(CST); C(vBC); C(qUnid); C(vUnid);
  C(pIPI); C(vIPI);
}
template <class V> void Campos(V& v, TII& x) { C(vBc); C(vDespAdu); C(vII); C(vIOF); }
template <class V> void Campos(V& v, TPIS& x) {
  C(CST); C(vBC); C(pPIS); C(vPIS); C(qBCProd); C(vAliqProd);
}
template <class V> void Campos(V& v, TPISST& x) {
  C(vBc); C(pPis); C(qBCProd); C(vAliqProd); C(vPIS); C(indSomaPISST);
}
template <class V> void Campos(V& v, TCOFINS& x) {
  C(CST); C(vBC); C(pCOFINS); C(vCOFINS); C(vBCProd); C(vAliqProd); C(qBCProd);
}
template <class V> void Campos(V& v, TCOFINSST& x) {
  C(vBC); C(pCOFINS); C(qBCProd); C(vAliqProd); C(vCOFINS); C(indSomaCOFINSST);
}
template <class V> void Campos(V& v, TISSQN& x) {
  C(vBC); C(vAliq); C(vISSQN); C(cMunFG); C(cListServ); C(cSitTrib); C(vDeducao); C(vOutro);
  C(vDescIncond); C(vDescCond); C(indISSRet); C(vISSRet); C(indISS); C(cServico); C(cMun);
  C(cPais); C(nProcesso); C(indIncentivo);
}
template <class V> void Campos(V& v, TICMSUFDest& x) {
  C(vBCUFDest); C(vBCFCPUFDest); C(pFCPUFDest); C(pICMSUFDest); C(pICMSInter);
  C(pICMSInterPart); C(vFCPUFDest); C(vICMSUFDest); C(vICMSUFRemet);
}
template <class V> void Campos(V& v, TImposto& x) {
  C(vTotTrib); G(ICMS); G(IPI); G(II); G(PIS); G(PISST); G(COFINS); G(COFINSST); G(ISSQN);
  G(ICMSUFDest); G(ISel); G(IBSCBS);
}

template <class V> void Campos(V& v, TNVECollectionItem& x) { C(NVE); }
template <class V> void Campos(V& v, TAdiCollectionItem& x) {
  C(nAdicao); C(nSeqAdi); C(cFabricante); C(vDescDI); C(nDraw);
}
template <class V> void Campos(V& v, TDICollectionItem& x) {
  C(nDi); C(dDi); C(xLocDesemb); C(UFDesemb); C(dDesemb); C(tpViaTransp); C(vAFRMM);
  C(tpIntermedio); C(CNPJ); C(UFTerceiro); C(cExportador); L(adi);
}
template <class V> void Campos(V& v, TdetExportCollectionItem& x) {
  C(nDraw); C(nRE); C(chNFe); C(qExport);
}
template <class V> void Campos(V& v, TRastroCollectionItem& x) {
  C(nLote); C(qLote); C(dFab); C(dVal); C(cAgreg);
}
template <class V> void Campos(V& v, TveicProd& x) {
  C(tpOP); C(chassi); C(cCor); C(xCor); C(pot); C(Cilin); C(pesoL); C(pesoB); C(nSerie);
  C(tpComb); C(nMotor); C(CMT); C(dist); C(anoMod); C(anoFab); C(tpPint); C(tpVeic);
  C(espVeic); C(VIN); C(condVeic); C(cMod); C(cCorDENATRAN); C(lota); C(tpRest);
}
template <class V> void Campos(V& v, TMedCollectionItem& x) {
  C(cProdANVISA); C(xMotivoIsencao); C(nLote); C(qLote); C(dFab); C(dVal); C(vPMC);
}
template <class V> void Campos(V& v, TArmaCollectionItem& x) {
  C(tpArma); C(nSerie); C(nCano); C(descr);
}
template <class V> void Campos(V& v, TCIDE& x) { C(qBCProd); C(vAliqProd); C(vCIDE); }
template <class V> void Campos(V& v, TICMSComb& x) {
  C(vBCICMS); C(vICMS); C(vBCICMSST); C(vICMSST);
}
template <class V> void Campos(V& v, TICMSInter& x) { C(vBCICMSSTDest); C(vICMSSTDest); }
template <class V> void Campos(V& v, TICMSCons& x) { C(vBCICMSSTCons); C(vICMSSTCons); C(UFcons); }
template <class V> void Campos(V& v, Tencerrante& x) {
  C(nBico); C(nBomba); C(nTanque); C(vEncIni); C(vEncFin);
}
template <class V> void Campos(V& v, TorigCombCollectionItem& x) {
  C(indImport); C(cUFOrig); C(pOrig);
}
template <class V> void Campos(V& v, TComb& x) {
  C(cProdANP); C(pMixGN); C(descANP); C(pGLP); C(pGNn); C(pGNi); C(vPart); C(CODIF); C(qTemp);
  C(UFcons); G(CIDE); G(ICMS); G(ICMSInter); G(ICMSCons); G(encerrante); C(pBio); L(origComb);
}
template <class V> void Campos(V& v, TCredPresumidoCollectionItem& x) {
  C(cCredPresumido); C(pCredPresumido); C(vCredPresumido);
}
template <class V> void Campos(V& v, TProd& x) {
  C(cProd); C(nItem); C(cEAN); C(cBarra); C(xProd); C(NCM); L(NVE); C(EXTIPI); C(CFOP); C(uCom);
  C(qCom); C(vUnCom); C(vProd); C(cEANTrib); C(cBarraTrib); C(uTrib); C(qTrib); C(vUnTrib);
  C(vFrete); C(vSeg); C(vDesc); C(vOutro); C(IndTot); L(DI); C(xPed); C(nItemPed);
  L(detExport); L(rastro); G(infProdNFF); G(infProdEmb); G(veicProd); L(med); L(arma); G(comb);
  C(nRECOPI); C(nFCI); C(CEST);
  C(indEscala); C(CNPJFab); C(cBenef); L(CredPresumido); C(indBemMovelUsado);
  C(tpCredPresIBSZFM);
}
template <class V> void Campos(V& v, TobsItem& x) { C(xCampo); C(xTexto); }
template <class V> void Campos(V& v, TDetCollectionItem& x) {
  G(Prod); G(Imposto); C(pDevol); C(vIPIDevol); C(infAdProd); G(obsCont); G(obsFisco); C(vItem);
  G(DFeReferenciado);
}

template <class V> void Campos(V& v, TICMSTot& x) {
  C(vBC); C(vICMS); C(vICMSDeson); C(vFCPUFDest); C(vICMSUFDest); C(vICMSUFRemet); C(vFCP);
  C(vBCST); C(vST); C(vFCPST); C(vFCPSTRet); C(vProd); C(vFrete); C(vSeg); C(vDesc); C(vII);
  C(vIPI); C(vIPIDevol); C(vPIS); C(vCOFINS); C(vOutro); C(vNF); C(vTotTrib); C(vICMSMono);
  C(vICMSMonoReten); C(vICMSMonoRet); C(qBCMono); C(qBCMonoReten); C(qBCMonoRet);
}
template <class V> void Campos(V& v, TISSQNtot& x) {
  C(vServ); C(vBC); C(vISS); C(vPIS); C(vCOFINS); C(dCompet); C(vDeducao); C(vOutro);
  C(vDescIncond); C(vDescCond); C(vISSRet); C(cRegTrib);
}
template <class V> void Campos(V& v, TretTrib& x) {
  C(vRetPIS); C(vRetCOFINS); C(vRetCSLL); C(vBCIRRF); C(vIRRF); C(vBCRetPrev); C(vRetPrev);
}
template <class V> void Campos(V& v, TTotal& x) {
  G(ICMSTot); G(ISSQNtot); G(retTrib); G(ISTot); G(IBSCBSTot); C(vNFTot);
}
template <class V> void Campos(V& v, TTransporta& x) {
  C(CNPJCPF); C(xNome); C(IE); C(xEnder); C(xMun); C(UF);
}
template <class V> void Campos(V& v, TretTransp& x) {
  C(vServ); C(vBCRet); C(pICMSRet); C(vICMSRet); C(CFOP); C(cMunFG);
}
template <class V> void Campos(V& v, TVeiculo& x) { C(placa); C(UF); C(RNTC); }
template <class V> void Campos(V& v, TLacresCollectionItem& x) { C(nLacre); }
template <class V> void Campos(V& v, TVolCollectionItem& x) {
  C(qVol); C(esp); C(marca); C(nVol); C(pesoL); C(pesoB); L(Lacres);
}
template <class V> void Campos(V& v, TTransp& x) {
  C(modFrete); G(Transporta); G(retTransp); G(veicTransp); L(Vol); L(Reboque); C(vagao);
  C(balsa);
}
template <class V> void Campos(V& v, TFat& x) { C(nFat); C(vOrig); C(vDesc); C(vLiq); }
template <class V> void Campos(V& v, TDupCollectionItem& x) { C(nDup); C(dVenc); C(vDup); }
template <class V> void Campos(V& v, TCobr& x) { G(Fat); L(Dup); }
template <class V> void Campos(V& v, TpagCollectionItem& x) {
  C(indPag); C(tPag); C(xPag); C(vPag); C(tpIntegra); C(CNPJ); C(tBand); C(cAut); C(dPag);
  C(CNPJPag); C(UFPag); C(CNPJReceb); C(idTermPag);
}
template <class V> void Campos(V& v, TpagCollection& x) {
  C(vTroco);
  v.Lista("detPag", x);
}
template <class V> void Campos(V& v, TobsContCollectionItem& x) { C(xCampo); C(xTexto); }
template <class V> void Campos(V& v, TobsFiscoCollectionItem& x) { C(xCampo); C(xTexto); }
template <class V> void Campos(V& v, TprocRefCollectionItem& x) { C(nProc); C(indProc); C(tpAto); }
template <class V> void Campos(V& v, TInfAdic& x) {
  C(infAdFisco); C(infCpl); L(obsCont); L(obsFisco); L(procRef);
}
template <class V> void Campos(V& v, TExporta& x) {
  C(UFembarq); C(xLocEmbarq); C(UFSaidaPais); C(xLocExporta); C(xLocDespacho);
}
template <class V> void Campos(V& v, TCompra& x) { C(xNEmp); C(xPed); C(xCont); }
template <class V> void Campos(V& v, TForDiaCollectionItem& x) { C(dia); C(qtde); }
template <class V> void Campos(V& v, TDeducCollectionItem& x) { C(xDed); C(vDed); }
template <class V> void Campos(V& v, Tcana& x) {
  C(safra); C(ref); L(fordia); C(qTotMes); C(qTotAnt); C(qTotGer); L(deduc); C(vFor);
  C(vTotDed); C(vLiqFor);
}

template <class V> void Campos(V& v, TNFe& x) {
  G(infNFe); G(Ide); G(Emit); G(Avulsa); G(Dest); G(Retirada); G(Entrega); L(autXML); L(Det);
  G(Total); G(Transp); G(Cobr); G(pag); G(infIntermed); G(InfAdic); G(exporta); G(compra);
  G(cana); G(infNFeSupl); G(signature); G(procNFe); G(infRespTec); G(infSolicNFF);
  G(agropecuario); G(infPAA);
}

#undef C
#undef G
#undef L

// Fills every field from a seed, or checks that every field holds what that seed gives. Each
// value differs from its field's default: enumerations take ordinal 1 (no enumeration of the
// model defaults to it), currency amounts use their fourth decimal.
class Percurso {
public:
  enum TModo { Preencher, Conferir };
  Percurso(TModo modo, int semente, int itensPorLista)
      : modo_(modo), n_(semente), itens_(itensPorLista) {}

  template <class T>
  void operator()(const char* nome, T& campo) {
    const T esperado = Valor<T>(++n_);
    if (modo_ == Preencher)
      campo = esperado;
    else
      EXPECT_TRUE(campo == esperado) << Caminho() << nome;
  }

  template <class T>
  void Grupo(const char* nome, T& grupo) {
    caminho_.emplace_back(nome);
    Campos(*this, grupo);
    caminho_.pop_back();
  }

  // A group held only when present: filling creates it, and a copy must hold it too.
  template <class T>
  void Grupo(const char* nome, TGrupoOpcional<T>& grupo) {
    if (modo_ == Conferir) {
      EXPECT_TRUE(grupo.Presente()) << Caminho() << nome;
    }
    Grupo(nome, *grupo);
  }

  template <class T>
  void Lista(const char* nome, rtl::TOwnedCollection<T>& lista) {
    if (modo_ == Preencher) {
      lista.Clear();
      for (int i = 0; i < itens_; ++i) lista.New();
    } else if (lista.Count() != itens_) {
      // The seeds of what follows no longer line up; one failure says enough.
      FAIL() << Caminho() << nome << " tem " << lista.Count() << " itens, esperados " << itens_;
    }
    for (int i = 0; i < itens_; ++i) {
      caminho_.push_back(std::string(nome) + "[" + std::to_string(i) + "]");
      Campos(*this, lista.Items(static_cast<std::size_t>(i)));
      caminho_.pop_back();
    }
  }

private:
  template <class T>
  static T Valor(int n) {
    if constexpr (std::is_same_v<T, std::string>)
      return "t" + std::to_string(n);
    else if constexpr (std::is_enum_v<T>)
      return static_cast<T>(1);
    else if constexpr (std::is_same_v<T, int>)
      return n;
    else if constexpr (std::is_same_v<T, int64_t>)
      return int64_t{n} * 10000000000;
    else if constexpr (std::is_same_v<T, bool>)
      return n % 2 == 0;
    else if constexpr (std::is_same_v<T, double>)
      return n + 0.5;
    else if constexpr (std::is_same_v<T, rtl::Currency>)
      return rtl::Currency::FromRaw(static_cast<int64_t>(n) * 10000 + 1);
    else
      static_assert(!sizeof(T), "a field type the walk does not know");
  }

  std::string Caminho() const {
    std::string s;
    for (const auto& parte : caminho_) s += parte + ".";
    return s;
  }

  TModo modo_;
  int n_;
  int itens_;
  std::vector<std::string> caminho_;
};

template <class T>
void Percorrer(T& alvo, Percurso::TModo modo, int semente, int itensPorLista) {
  Percurso p(modo, semente, itensPorLista);
  Campos(p, alvo);
}

TEST(NFeCopia, AssignCopiaCadaCampoDeCadaGrupoSemCompartilhar) {
  TNFe origem;
  Percorrer(origem, Percurso::Preencher, 0, 2);
  // A target with other values and more items in every list: the copy must leave exactly
  // the source's items.
  TNFe copia;
  Percorrer(copia, Percurso::Preencher, 500000, 3);

  copia.Assign(origem);
  Percorrer(copia, Percurso::Conferir, 0, 2);

  // Changing the copy through and through leaves the source as it was.
  Percorrer(copia, Percurso::Preencher, 900000, 1);
  Percorrer(origem, Percurso::Conferir, 0, 2);
}

TEST(NFeCopia, PagCopiaOTrocoComAsFormasDePagamento) {
  TpagCollection origem;
  origem.vTroco = rtl::Currency::FromRaw(55001);
  origem.New().vPag = rtl::Currency::FromRaw(1000000);
  TpagCollection copia;
  copia.New();
  copia.New();

  copia.Assign(origem);
  EXPECT_EQ(copia.vTroco.Raw(), 55001);
  ASSERT_EQ(copia.Count(), 1);
  EXPECT_EQ(copia.Items(0).vPag.Raw(), 1000000);
  EXPECT_NE(&copia.Items(0), &origem.Items(0));
}

// ---- Defaults ------------------------------------------------------------------------------

TEST(NFePadroes, NotaNova) {
  const TNFe nfe;
  EXPECT_EQ(nfe.infNFe.Versao, 0.0);
  EXPECT_EQ(nfe.infNFe.ID, "");
  EXPECT_EQ(nfe.Emit.EnderEmit.cPais, 1058);
  EXPECT_EQ(nfe.Emit.EnderEmit.xPais, "BRASIL");
  EXPECT_EQ(nfe.Emit.EnderEmit.nro, "");  // "SEM NUMERO" comes from the note list
  EXPECT_EQ(nfe.Dest.EnderDest.cPais, 1058);
  EXPECT_EQ(nfe.Dest.EnderDest.xPais, "BRASIL");
  EXPECT_EQ(nfe.Retirada->cPais, 0);
  EXPECT_EQ(nfe.Entrega->xPais, "");
  EXPECT_EQ(nfe.Emit.CRT, crtRegimeNormal);
  EXPECT_EQ(nfe.Dest.indIEDest, inContribuinte);
  EXPECT_EQ(nfe.agropecuario->guiaTransito.tpGuia, tpgNenhum);
  EXPECT_EQ(nfe.pag.vTroco.Raw(), 0);
  EXPECT_EQ(nfe.Total.vNFTot, 0.0);
  EXPECT_EQ(nfe.Total.IBSCBSTot->vBCIBSCBS, 0.0);
  EXPECT_EQ(nfe.Ide.tpNFDebito, tdNenhum);
  EXPECT_EQ(nfe.Ide.tpNFCredito, tcNenhum);
  EXPECT_EQ(nfe.Ide.gCompraGov.tpEnteGov, tcgNenhum);
  EXPECT_EQ(nfe.procNFe.nProt, "");
  for (int n : {nfe.autXML.Count(), nfe.Det.Count(), nfe.pag.Count(), nfe.Ide.NFref.Count(),
                nfe.Ide.gCompraGov.refDFeAnt.Count(), nfe.Ide.gPagAntecipado.refNFe.Count(),
                nfe.Transp.Vol.Count(), nfe.Transp.Reboque.Count(), nfe.Cobr.Dup.Count(),
                nfe.InfAdic.obsCont.Count(), nfe.InfAdic.obsFisco.Count(),
                nfe.InfAdic.procRef.Count(), nfe.cana->fordia.Count(), nfe.cana->deduc.Count(),
                nfe.agropecuario->defensivo.Count()})
    EXPECT_EQ(n, 0);
}

TEST(NFePadroes, ItemEPagamentoNovos) {
  TNFe nfe;
  const TDetCollectionItem& det = nfe.Det.New();
  EXPECT_EQ(det.Prod.indEscala, ieNenhum);
  EXPECT_EQ(det.Prod.indBemMovelUsado, tieNenhum);
  EXPECT_EQ(det.Prod.tpCredPresIBSZFM, tcpNenhum);
  for (int n : {det.Prod.NVE.Count(), det.Prod.DI.Count(), det.Prod.detExport.Count(),
                det.Prod.rastro.Count(), det.Prod.med.Count(), det.Prod.arma.Count(),
                det.Prod.comb->origComb.Count(), det.Prod.CredPresumido.Count()})
    EXPECT_EQ(n, 0);
  EXPECT_EQ(det.Prod.comb->CIDE.vCIDE.Raw(), 0);
  EXPECT_EQ(det.Prod.comb->encerrante.vEncFin.Raw(), 0);

  const TICMS& icms = det.Imposto.ICMS;
  EXPECT_EQ(icms.orig, oeNacional);
  EXPECT_EQ(icms.CST, cstVazio);
  EXPECT_EQ(icms.CSOSN, csosnVazio);
  EXPECT_EQ(icms.indDeduzDeson, tieNenhum);
  EXPECT_EQ(icms.vICMS.Raw(), 0);
  EXPECT_EQ(det.Imposto.IBSCBS->CST, cstNenhum);

  const TpagCollectionItem& pag = nfe.pag.New();
  EXPECT_EQ(pag.indPag, ipNenhum);
  EXPECT_EQ(static_cast<int>(pag.tBand), 255);
}

TEST(NFePadroes, ValoresMonetariosSaoExatosEmQuatroCasas) {
  TICMS icms;
  icms.pICMS = 18.125;
  icms.vICMS = 0.0001;
  EXPECT_EQ(icms.pICMS.Raw(), 181250);
  EXPECT_EQ(icms.vICMS.Raw(), 1);
}

// ---- Lists ---------------------------------------------------------------------------------

TEST(NFeColecoes, NewAddItemsDeleteEForaDosLimites) {
  TNFe nfe;
  TDetCollection& det = nfe.Det;
  EXPECT_THROW(det.Items(0), rtl::EArgumentOutOfRangeException);

  TDetCollectionItem& primeiro = det.New();
  primeiro.Prod.cProd = "A";
  TDetCollectionItem& segundo = det.Add();
  segundo.Prod.cProd = "B";
  ASSERT_EQ(det.Count(), 2);
  EXPECT_EQ(&det.Items(1), &segundo);  // a new item is the last one
  EXPECT_EQ(det.Items(0).Prod.cProd, "A");

  for (std::size_t fora : {std::size_t{2}, static_cast<std::size_t>(-1)}) {
    SCOPED_TRACE(fora);
    try {
      det.Items(fora);
      ADD_FAILURE() << "esperava rtl::EArgumentOutOfRangeException";
    } catch (const rtl::EArgumentOutOfRangeException& e) {
      EXPECT_EQ(e.Message, "Argument out of range");
    }
  }

  // Writing an item replaces its content in place.
  TDetCollectionItem novo;
  novo.Prod.cProd = "C";
  det.Items(0) = novo;
  EXPECT_EQ(det.Items(0).Prod.cProd, "C");

  det.Delete(0);
  ASSERT_EQ(det.Count(), 1);
  EXPECT_EQ(&det.Items(0), &segundo);
  EXPECT_THROW(det.Delete(1), rtl::EArgumentOutOfRangeException);
  det.Clear();
  EXPECT_EQ(det.Count(), 0);
}

TEST(NFeColecoes, ListasDentroDeItens) {
  // The pag list adds a field to the collection; the item's own lists work alike.
  TNFe nfe;
  nfe.pag.Add().vPag = 10;
  EXPECT_EQ(nfe.pag.Count(), 1);
  EXPECT_THROW(nfe.pag.Items(1), rtl::EArgumentOutOfRangeException);

  TVolCollectionItem& vol = nfe.Transp.Vol.New();
  vol.Lacres.New().nLacre = "L1";
  vol.Lacres.New().nLacre = "L2";
  nfe.Transp.Vol.New();
  EXPECT_EQ(nfe.Transp.Vol.Items(0).Lacres.Count(), 2);
  EXPECT_EQ(nfe.Transp.Vol.Items(1).Lacres.Count(), 0);
}

// ---- Vehicle fuel description --------------------------------------------------------------

TEST(NFeVeiculo, CombDescricao) {
  struct Caso {
    const char* tpComb;
    const char* esperado;
  };
  const Caso kCasos[] = {
      {"02", "02 - GASOLINA"},
      {"2", "02 - GASOLINA"},
      {"1", "01 - ALCOOL"},
      {"11", "11 - VIDE/CAMPO/OBSERVACAO"},
      {"18", "18 - GASOLINA/ELETRICO"},
      {"19", "19"},
      {"0", "0"},
      {"-3", "-3"},
      {"GASOLINA", "GASOLINA"},
      {"", ""},
  };
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.tpComb);
    TveicProd veic;
    veic.tpComb = c.tpComb;
    EXPECT_EQ(veic.CombDescricao(), c.esperado);
  }
}

}  // namespace
}  // namespace nfe
