// What the returned guides of a version-1 result line (TGuiaCollectionItem of the result,
// TGNRERetorno of the returned-guide list) share: every field but the CNPJ/CPF parts, which
// each reads its own way. Internal to the GNRE module.
#pragma once

#include <string>

#include "fiscal/gnre/ws/lote_gnre.h"
#include "platform/rtl/strings.h"

namespace gnre::linha_v1 {

template <class TGuia>
void LerLinhaGuia(const std::string& linha, TGuia& g) {
  g.Identificador = Inteiro(linha, 1, 1);
  g.SequencialGuia = Inteiro(linha, 2, 4);
  g.SituacaoGuia = rtl::Trim(Parte(linha, 6, 1));
  g.UFFavorecida = rtl::Trim(Parte(linha, 7, 2));
  g.CodReceita = Inteiro(linha, 9, 6);
  g.TipoDocEmitente = Inteiro(linha, 15, 1);
  g.RazaoSocialEmitente = rtl::Trim(Parte(linha, 32, 60));
  g.EnderecoEmitente = rtl::Trim(Parte(linha, 92, 60));
  g.MunicipioEmitente = rtl::Trim(Parte(linha, 152, 50));
  g.UFEmitente = rtl::Trim(Parte(linha, 202, 2));
  g.CEPEmitente = rtl::Trim(Parte(linha, 204, 8));
  g.TelefoneEmitente = rtl::Trim(Parte(linha, 212, 11));
  g.TipoDocDestinatario = Inteiro(linha, 223, 1);
  g.MunicipioDestinatario = rtl::Trim(Parte(linha, 240, 50));
  g.Produto = rtl::Trim(Parte(linha, 290, 255));
  g.NumDocOrigem = Parte(linha, 545, 18);
  g.Convenio = rtl::Trim(Parte(linha, 563, 30));
  g.InfoComplementares = rtl::Trim(Parte(linha, 593, 300));
  g.DataVencimento = rtl::Trim(Parte(linha, 893, 8));
  g.DataLimitePagamento = rtl::Trim(Parte(linha, 901, 8));
  g.PeriodoReferencia = rtl::Trim(Parte(linha, 909, 1));
  g.MesAnoReferencia = rtl::Trim(Parte(linha, 910, 6));
  g.Parcela = Inteiro(linha, 916, 3);
  g.ValorPrincipal = Centavos(linha, 919, 15);
  g.AtualizacaoMonetaria = Centavos(linha, 934, 15);
  g.Juros = Centavos(linha, 949, 15);
  g.Multa = Centavos(linha, 964, 15);
  g.RepresentacaoNumerica = Parte(linha, 979, 48);
  g.CodigoBarras = Parte(linha, 1027, 44);
  g.QtdeVias = Inteiro(linha, 1071, 1);
  g.NumeroControle = Parte(linha, 1072, 16);
  g.IdentificadorGuia = Parte(linha, 1088, 10);
  g.GuiaGeradaContingencia = Inteiro(linha, 1098, 1);
  g.Reservado = rtl::Trim(Parte(linha, 1099, 126));
}

}  // namespace gnre::linha_v1
