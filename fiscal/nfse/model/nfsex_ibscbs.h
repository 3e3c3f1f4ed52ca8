// The tax-reform groups (IBS and CBS) of the NFS-e model: TIBSCBSDPS, what the taxpayer
// declares in the DPS or RPS (TNFSe::IBSCBS), and TIBSCBSNfse, what the tax authority
// computed and returned in the NFS-e (TNFSe::infNFSe.IBSCBS). Plain data with the starting
// values of the model (model/nfsex_class.h); TNFSe::Clear touches neither tree.
#pragma once

#include <string>

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/nfse/model/nfsex_conversao.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/owned_collection.h"

namespace nfse {

// ---- Declared by the taxpayer ---------------------------------------------------------------

struct TgRefNFSeCollectionItem {
  std::string refNFSe;  // access key of a referenced NFS-e (50 characters)
};
using TgRefNFSeCollection = rtl::TOwnedCollection<TgRefNFSeCollectionItem>;

struct TendNac {
  int cMun = 0;
  std::string CEP;
  std::string UF;
};

struct TendExt {
  int cPais = 0;
  std::string cEndPost;
  std::string xCidade;
  std::string xEstProvReg;
};

struct Tender {
  TendNac endNac;
  TendExt endExt;
  std::string xLgr;
  std::string nro;
  std::string xCpl;
  std::string xBairro;
  std::string UF;
  std::string DescricaoMunicipio;
};

struct TDadosdaPessoa {
  std::string CNPJCPF;
  std::string NIF;
  TNaoNIF cNaoNIF = tnnNaoInformado;
  std::string xNome;
  Tender ender;
  std::string fone;
  std::string email;
  std::string IE;
  std::string IM;
  std::string xPais;
  std::string TipoServico;
};

struct TenderImovel {
  std::string CEP;
  TendExt endExt;
  std::string xLgr;
  std::string nro;
  std::string xCpl;
  std::string xBairro;
  std::string UF;
  std::string DescricaoMunicipio;
  int CodigoMunicipio = 0;
};

struct TDadosimovel {
  std::string inscImobFisc;
  std::string cCIB;  // up to 8 characters
  TenderImovel ender;
};

struct TdFeNacional {
  TtipoChaveDFe tipoChaveDFe = tcNFSe;
  std::string xtipoChaveDFe;
  std::string ChaveDFe;
};

struct TdocFiscalOutro {
  int cMunDocFiscal = 0;
  std::string nDocFiscal;
  std::string xDocFiscal;
};

struct TdocOutro {
  std::string nDoc;
  std::string xDoc;
};

struct Tfornec {
  std::string CNPJCPF;
  std::string NIF;
  TNaoNIF cNaoNIF = tnnNaoInformado;
  std::string xNome;
};

struct TdocumentosCollectionItem {
  TdFeNacional dFeNacional;
  TdocFiscalOutro docFiscalOutro;
  TdocOutro docOutro;
  Tfornec fornec;
  rtl::TDateTime dtEmiDoc = 0;
  rtl::TDateTime dtCompDoc = 0;
  TtpReeRepRes tpReeRepRes = trrr01;
  std::string xTpReeRepRes;
  double vlrReeRepRes = 0;
};
using TdocumentosCollection = rtl::TOwnedCollection<TdocumentosCollectionItem>;

struct TgReeRepRes {
  TdocumentosCollection documentos;
};

struct TgTribRegular {
  dfe::TCSTIBSCBS CSTReg = dfe::cstNenhum;
  std::string cClassTribReg;  // 6 characters
};

struct TgDif {
  double pDifUF = 0;
  double pDifMun = 0;
  double pDifCBS = 0;
};

struct TgIBSCBS {
  dfe::TCSTIBSCBS CST = dfe::cstNenhum;
  std::string cClassTrib;  // 6 characters
  dfe::TcCredPres cCredPres = dfe::cpNenhum;
  TgTribRegular gTribRegular;
  TgDif gDif;
};

struct Ttrib {
  TgIBSCBS gIBSCBS;
};

struct Tvalorestrib {
  TgReeRepRes gReeRepRes;
  Ttrib trib;
  double IbsMunicipal = 0;
  double ValorIbsMunicipal = 0;
  double IbsEstadual = 0;
  double ValorIbsEstadual = 0;
  double Cbs = 0;
  double ValorCbs = 0;
  TnfseSimNao ibsIsento = snNao;
};

struct TIBSCBSDPS {
  TfinNFSe finNFSe = fnfsRegular;
  TindFinal indFinal = ifSim;
  std::string cIndOp;  // 6 characters
  TtpOperGovNFSe tpOper = togNenhum;
  TgRefNFSeCollection gRefNFSe;
  dfe::TtpEnteGov tpEnteGov = dfe::tcgNenhum;
  TindDest indDest = idTomadorAdquirenteDestinatarioIguais;
  TDadosdaPessoa dest;
  TDadosimovel imovel;
  Tvalorestrib valores;
  dfe::TIndicador OperExterior = dfe::tiSim;
  std::string OperUF;
  std::string OperxCidade;
  dfe::TIndicador ConsumoPessoal = dfe::tiSim;
  dfe::TIndicador IndOpeOne = dfe::tiSim;
  double vlrReeRepRes = 0;
  TIdLocalIncidencia IdLocalIncidencia = liMunicipio;
};

// ---- Computed by the tax authority ------------------------------------------------------------

struct TUF {
  double pIBSUF = 0;
  double pRedAliqUF = 0;
  double pAliqEfetUF = 0;
};

struct TMun {
  double pIBSMun = 0;
  double pAliqEfetMun = 0;
  double pRedAliqMun = 0;
};

struct TFed {
  double pCBS = 0;
  double pAliqEfetCBS = 0;
  double pRedAliqCBS = 0;
};

struct TvaloresIBSCBS {
  double vBC = 0;
  double vCalcReeRepRes = 0;
  TUF uf;
  TMun mun;
  TFed fed;
};

struct TgTribRegularNFSe {
  double pAliqEfeRegIBSUF = 0;
  double vTribRegIBSUF = 0;
  double pAliqEfeRegIBSMun = 0;
  double vTribRegIBSMun = 0;
  double pAliqEfeRegCBS = 0;
  double vTribRegCBS = 0;
};

struct TgTribCompraGov {
  double pIBSUF = 0;
  double vIBSUF = 0;
  double pIBSMun = 0;
  double vIBSMun = 0;
  double pCBS = 0;
  double vCBS = 0;
};

struct TgIBSCredPres {
  double pCredPresIBS = 0;
  double vCredPresIBS = 0;
};

struct TgIBSUFTot {
  double vDifUF = 0;
  double vIBSUF = 0;
};

struct TgIBSMunTot {
  double vDifMun = 0;
  double vIBSMun = 0;
};

struct TgIBS {
  double vIBSTot = 0;
  TgIBSCredPres gIBSCredPres;
  TgIBSUFTot gIBSUFTot;
  TgIBSMunTot gIBSMunTot;
};

struct TgCBSCredPres {
  double pCredPresCBS = 0;
  double vCredPresCBS = 0;
};

struct TgCBS {
  TgCBSCredPres gCBSCredPres;
  double vDifCBS = 0;
  double vCBS = 0;
};

struct TtotCIBS {
  double vTotNF = 0;
  TgTribRegularNFSe gTribRegular;
  TgTribCompraGov gTribCompraGov;
  TgIBS gIBS;
  TgCBS gCBS;
};

struct TIBSCBSNfse {
  int cLocalidadeIncid = 0;
  std::string xLocalidadeIncid;
  double pRedutor = 0;
  TvaloresIBSCBS valores;
  TtotCIBS totCIBS;
  std::string UFLocalidadeIncid;  // filled by the reader from the services configuration
};

}  // namespace nfse
