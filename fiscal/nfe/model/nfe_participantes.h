// The parties and places of an NF-e/NFC-e: issuer, tax-office stamp of a separately issued
// note, recipient, pick-up and delivery places, parties allowed to download the XML, sale
// intermediary, technical responsible and the agricultural group. Plain data owned by TNFe
// (nfe.h). The addresses start without country: TNFe puts Brazil into the issuer's and the
// recipient's.
#pragma once

#include <string>

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/nfe/model/conversao_nfe.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/owned_collection.h"

namespace nfe {

// The fields that enderEmit and enderDest share, for code that handles both.
struct TEndereco {
  std::string xLgr;
  std::string nro;
  std::string xCpl;
  std::string xBairro;
  int cMun = 0;
  std::string xMun;
  std::string UF;  // "EX" abroad
  int CEP = 0;
  int cPais = 0;  // 1058 Brazil
  std::string xPais;
  std::string fone;
};
struct TenderEmit : TEndereco {};
struct TEnderDest : TEndereco {};

// emit.
struct TEmit {
  std::string CNPJCPF;
  std::string xNome;
  std::string xFant;
  TenderEmit EnderEmit;
  std::string IE;
  std::string IEST;
  std::string IM;
  std::string CNAE;
  TpcnCRT CRT = crtRegimeNormal;
  std::string ISUFEmit;
};

// avulsa: the tax office that issues a note on a taxpayer's behalf.
struct TAvulsa {
  std::string CNPJ;
  std::string xOrgao;
  std::string matr;
  std::string xAgente;
  std::string fone;
  std::string UF;
  std::string nDAR;
  rtl::TDateTime dEmi = 0;
  rtl::Currency vDAR;
  std::string repEmi;
  rtl::TDateTime dPag = 0;
};

// dest.
struct TDest {
  std::string CNPJCPF;
  std::string idEstrangeiro;
  std::string xNome;
  TEnderDest EnderDest;
  dfe::TindIEDest indIEDest = dfe::inContribuinte;
  std::string IE;
  std::string ISUF;
  std::string IM;
  std::string Email;
};

// The fields that retirada and entrega share, for code that handles both.
struct TLocalRetiradaEntrega {
  std::string CNPJCPF;
  std::string xNome;
  std::string xLgr;
  std::string nro;
  std::string xCpl;
  std::string xBairro;
  int cMun = 0;
  std::string xMun;
  std::string UF;
  int CEP = 0;
  int cPais = 0;
  std::string xPais;
  std::string fone;
  std::string Email;
  std::string IE;
};
struct TRetirada : TLocalRetiradaEntrega {};
struct TEntrega : TLocalRetiradaEntrega {};

struct TautXMLCollectionItem {
  std::string CNPJCPF;
};
using TautXMLCollection = rtl::TOwnedCollection<TautXMLCollectionItem>;

// infIntermed: the intermediary of the sale, such as a marketplace.
struct TinfIntermed {
  std::string CNPJ;
  std::string idCadIntTran;
};

// infRespTec. idCSRT and hashCSRT hold what a read XML carried; the writer computes its own
// from the configured CSRT and the access key, and writes these back when it has none.
struct TinfRespTec {
  std::string CNPJ;
  std::string xContato;
  std::string email;
  std::string fone;
  int idCSRT = 0;
  std::string hashCSRT;
};

struct TdefensivoCollectionItem {
  std::string nReceituario;
  std::string CPFRespTec;
};
using TdefensivoCollection = rtl::TOwnedCollection<TdefensivoCollectionItem>;

struct TguiaTransito {
  std::string UFGuia;
  TtpGuia tpGuia = tpgNenhum;
  std::string serieGuia;
  std::string nGuia;
};

// agropecuario.
struct Tagropecuario {
  TdefensivoCollection defensivo;
  TguiaTransito guiaTransito;
};

}  // namespace nfe
