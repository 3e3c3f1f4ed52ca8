#include "boleto/bancos/banco_ailos.h"

#include "boleto/banco_class_internal.h"
#include "boleto/boleto.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace boleto {

namespace {

constexpr auto kOcorrencias240Ailos = std::to_array<TOcorrenciaBanco>({
    Ocorrencia(2, toRetornoRegistroConfirmado, "02-Entrada Confirmada"),
    Ocorrencia(3, toRetornoRegistroRecusado, "03-Entrada Rejeitada"),
    Ocorrencia(6, toRetornoLiquidado, "06-Liquidação"),
    Ocorrencia(7, toRetornoRecebimentoInstrucaoConcederDesconto,
               "07-Confirmação do Recebimento da Instrução de Desconto"),
    Ocorrencia(8, toRetornoRecebimentoInstrucaoCancelarDesconto,
               "08-Confirmação do Recebimento do Cancelamento do Desconto"),
    Ocorrencia(9, toRetornoBaixado, "09-Baixa"),
    Ocorrencia(12, toRetornoAbatimentoConcedido, "12-Confirmação Recebimento Instrução de Abatimento"),
    Ocorrencia(13, toRetornoAbatimentoCancelado, "13-Confirmação Recebimento Instrução de Cancelamento Abatimento"),
    Ocorrencia(14, toRetornoVencimentoAlterado, "14-Confirmação Recebimento Instrução Alteração de Vencimento"),
    Ocorrencia(17, toRetornoLiquidadoAposBaixaOuNaoRegistro,
               "17-Liquidação Após Baixa ou Liquidação Título Não Registrado"),
    Ocorrencia(19, toRetornoRecebimentoInstrucaoProtestar, "19-Confirmação Recebimento Instrução de Protesto"),
    Ocorrencia(20, toRetornoRecebimentoInstrucaoSustarProtesto,
               "20-Confirmação Recebimento Instrução de Sustação/Cancelamento de Protesto"),
    Ocorrencia(22, toRetornoEntradaEmCartorio, "22-Título Enviado ao Cartório"),
    Ocorrencia(23, toRetornoEncaminhadoACartorio, "23-Remessa a Cartório (Aponte em Cartório)"),
    Ocorrencia(24, toRetornoRetiradoDeCartorio, "24-Retirada de Cartório e Manutenção em Carteira"),
    Ocorrencia(25, toRetornoBaixaPorProtesto, "25-Protestado e Baixado (Baixa por Ter Sido Protestado)"),
    Ocorrencia(26, toRetornoInstrucaoRejeitada, "26-Instrução Rejeitada"),
    Ocorrencia(27, toRetornoAlteracaoUsoCedente, "27-Confirmação do Pedido de Alteração de Outros Dados"),
    Ocorrencia(28, toRetornoDebitoTarifas, "28-Débito de Tarifas/Custas"),
    Ocorrencia(36, toRetornoConfirmacaoEmailSMS, "36-Confirmação de envio de e-mail e SMS"),
    Ocorrencia(37, toRetornoEmailSMSRejeitado, "37-Envio de e-mail/SMS rejeitado"),
    Ocorrencia(42, toRetornoRecebimentoInstrucaoAlterarNomeSacado, "42-Confirmação da alteração dos dados do Sacado"),
    Ocorrencia(46, toRetornoProtestoOuSustacaoEstornado, "46-Instrução para cancelar protesto confirmada"),
    Ocorrencia(51, toRetornoTituloDDAReconhecidoPagador, "51-Título DDA reconhecido pelo Pagador"),
    Ocorrencia(52, toRetornoTituloDDANaoReconhecidoPagador, "52-Título DDA não reconhecido pelo Pagador"),
    Ocorrencia(89, toRetornoDevolvidoPeloCartorio, "89-Rejeição cartorária"),
    Ocorrencia(91, toRetornoPagadorDDA, "91-Título em aberto não enviado ao pagador"),
    Ocorrencia(92, toRetornoEntradaNegativacaoRejeitada, "92-Inconsistência Negativação Serasa"),
    Ocorrencia(93, toRetornoInclusaoNegativacao, "93-Inclusão Negativação via Serasa"),
    Ocorrencia(94, toRetornoExclusaoNegativacao, "94-Exclusão Negativação Serasa"),
    Ocorrencia(97, toRetornoConfirmacaoInstrucaoAnuencia, "97-Confirmação de instrução automática de anuência"),
    SoLeitura(76, toRetornoLiquidado),
    SoLeitura(77, toRetornoLiquidadoAposBaixaOuNaoRegistro),
    SoLeitura(95, toRetornoConfirmacaoEmailSMS),
    SoLeitura(96, toRetornoEmailSMSRejeitado),
});

constexpr auto kOcorrencias400Ailos = std::to_array<TOcorrenciaBanco>({
    Ocorrencia(2, toRetornoRegistroConfirmado, "02-Confirmação de entrada de título"),
    Ocorrencia(3, toRetornoComandoRecusado, "03-Comando recusado (Motivo indicado na posição 087/088)"),
    Ocorrencia(6, toRetornoLiquidado, "06-Liquidação Normal"),
    Ocorrencia(7, toRetornoRecebimentoInstrucaoConcederDesconto,
               "07-Confirmação de recebimento da instrução de desconto"),
    Ocorrencia(9, toRetornoBaixado, "09-Baixa de Título"),
    Ocorrencia(12, toRetornoAbatimentoConcedido, "12-Abatimento Concedido"),
    Ocorrencia(13, toRetornoAbatimentoCancelado, "13-Abatimento Cancelado"),
    Ocorrencia(14, toRetornoRecebimentoInstrucaoAlterarVencimento, "14-Alteração de Vencimento do título"),
    Ocorrencia(15, toRetornoLiquidadoEmCartorio, "15-Liquidação em Cartório"),
    Ocorrencia(16, toRetornoConfirmacaoAlteracaoJurosMora, "16-Confirmação de alteração de juros de mora"),
    Ocorrencia(17, toRetornoLiquidadoAposBaixaOuNaoRegistro,
               "17-Liquidação após Baixa ou Liquidação de título não registrado"),
    Ocorrencia(19, toRetornoConfInstrucaoProtesto, "19-Confirmação de recebimento de instruções para protesto"),
    Ocorrencia(23, toRetornoEncaminhadoACartorio, "23-Indicação de encaminhamento a cartório"),
    Ocorrencia(24, toRetornoConfInstrucaoSustarProtesto, "24-Sustar Protesto"),
    Ocorrencia(25, toRetornoProtestado, "25-Protestado e baixado"),
    Ocorrencia(26, toRetornoInstrucaoRejeitada, "26-Instrução rejeitada"),
    Ocorrencia(28, toRetornoDebitoTarifas, "28–Débito de tarifas/custas"),
});

constexpr TTabelaOcorrencias kOcorrenciasAilos{
    .Cnab240 = kOcorrencias240Ailos,
    .Cnab400 = kOcorrencias400Ailos,
    .TipoNaoListado = toRetornoOutrasOcorrencias,
};

// Remittance codes read back: those of the CNAB 400 detail in either layout.
constexpr TTabelaOcorrencias kMovimentosLidosAilos{
    .Comum = kMovimentos400Convenio,
    .TipoNaoListado = toRemessaRegistrar,
    .CodigoNaoListado = "01",
};

constexpr TDadosBanco kDadosAilos{
    .Nome = "AILOS",
    .Numero = 85,
    .Digito = 0,
    .TamanhoMaximoNossoNum = 17,
    .TamanhoAgencia = 4,
    .TamanhoConta = 8,
    .TamanhoCarteira = 2,
    .LayoutVersaoArquivo = 87,
    .LayoutVersaoLote = 45,
    .Ocorrencias = &kOcorrenciasAilos,
    .MovimentosLidos = &kMovimentosLidosAilos,
};

// CNAB 240 motives of entries and instructions (occurrences 02, 03 and 26) where the bank's
// wording differs from FEBRABAN's.
constexpr TMotivo kRejeicao240Ailos[] = {
    {91, "91-e-mail/número do celular do sacado não informado"},
    {92, "92-Sacado optante por Bloqueto Eletrônico - e-mail não enviado"},
    {93, "93-Código para emissão de bloqueto não permite envio de e-mail"},
    {94, "94-Código da Carteira inválido para envio e-mail."},
};

// CNAB 240 motives of a title the notary gave back (occurrence 89); codes 1 to 68 and 70 are
// the notary's reasons.
constexpr TMotivo kCartorio240Ailos[] = {
    {1, "01-Data da apresentação inferior à data de vencimento"},
    {2, "02-Falta de comprovante da prestação de serviço"},
    {3, "03-Nome do sacado incompleto/incorreto"},
    {44, "44-Protesto de cheque proibido - motivo 20/25/28/30 ou 35"},
    {68, "68-Condomínio não pode ser protestado para fins falimentares"},
    {70, "70-Dados do cedente em branco ou inválido"},
    {89, "89-Comarca bloqueada"},
    {90, "90-Rejeição cartorária"},
    {99, "99-Estorno por rejeição cartorária"},
};

constexpr TMotivo kLiquidacao400Ailos[] = {
    {1, "01-Liquidação normal"},
    {9, "09-Liquidação em cartório"},
};
constexpr TMotivo kConfirmacao400Ailos[] = {
    {0, "00-Por meio magnético"},
    {50, "50-Sacado DDA"},
};
constexpr TMotivo kBaixa400Ailos[] = {
    {0, "00-Solicitada pelo cliente"},
    {15, "15-Protestado"},
    {90, "90-Baixa automática"},
};
constexpr TMotivo kRecusa400Ailos[] = {
    {1, "01-Identificação inválida"},
    {4, "04-Valor do desconto inválido"},
    {5, "05-Espécie de título inválida para carteira"},
    {8, "08-Valor do título/apólice inválido"},
    {9, "09-Data de vencimento inválida"},
    {18, "18-Endereço do sacado não localizado ou incompleto"},
    {24, "24-Valor do abatimento inválido"},
    {27, "27-Nome do sacado/cedente inválido ou não informado"},
    {28, "28-Data do novo vencimento inválida"},
    {30, "30-Registro de título já liquidado"},
    {36, "36-Dias para fichamento de protesto inválido"},
    {37, "37-Data de emissão do título inválida"},
    {38, "38-Data do vencimento anterior a data da emissão do título"},
    {39, "39-Comando de alteração indevido para a carteira"},
    {41, "41-Abatimento não permitido"},
    {42, "42-CEP/UF inválido/não compatíveis (ECT)"},
    {52, "52-Abatimento igual ou maior que o valor do título"},
    {68, "68-Código/Data/Percentual de multa inválido"},
    {69, "69-Valor/Percentual de juros inválido"},
    {80, "80-Nosso número inválido"},
    {81, "81-Data para concessão do desconto inválida"},
    {82, "82-CEP do sacado inválido"},
    {84, "84-Título não localizado na existencia"},
    {99, "99-Outros motivos"},
};

std::string OuPadrao(std::string texto, std::string_view padrao) {
  return texto.empty() ? std::string(padrao) : texto;
}

// A value of digits for its place in the own number or the barcode: more digits than the place
// has would change the number the bank reads, so they are refused.
std::string DigitosQueCabem(int64_t valor, int casas, std::string_view nome, const std::string& banco) {
  std::string texto = std::to_string(valor);
  if (static_cast<int>(texto.size()) > casas)
    throw ERUViBoleto(std::string(nome) + " " + texto + " não cabe nos " + std::to_string(casas) +
                      " dígitos que o " + banco + " reserva a ele no nosso número e no código de barras");
  return ZerosEsquerda(texto, casas);
}

// The value of the digits of `s`; 0 without digits or beyond a 32-bit number, as the barcode
// takes it.
int64_t ValorDosDigitos(const std::string& s) {
  const std::string digitos = rtl::OnlyNumber(s);
  const int64_t v = rtl::StrToInt64Def(digitos, 0);
  return v > 2147483647 ? 0 : v;
}

}  // namespace

TRUViBancoAilos::TRUViBancoAilos(TRUViBanco& owner) : TRUViBancoClass(owner, kDadosAilos) {}

std::string TRUViBancoAilos::GetLocalPagamento() { return "Pagar preferencialmente nas cooperativas do Sistema Ailos."; }

int TRUViBancoAilos::CalcularTamMaximoNossoNumero(const std::string&, const std::string&, const std::string&) {
  if (Cedente().Conta().empty()) throw rtl::Exception("Banco Cecred requer que a Conta seja informada.");
  return 17;
}

std::string TRUViBancoAilos::FormatarNossoNumero(TRUViTitulo& titulo) {
  const TRUViCedente& c = Cedente();
  // A part without digits raises the conversion error.
  const int64_t conta = rtl::StrToInt64(rtl::OnlyNumber(c.Conta() + c.ContaDigito));
  const int64_t numero = rtl::StrToInt64(rtl::OnlyNumber(titulo.NossoNumero()));
  return DigitosQueCabem(conta, 8, "A conta com dígito", fpNome) + DigitosQueCabem(numero, 9, "O nosso número", fpNome);
}

std::string TRUViBancoAilos::CalcularDigitoVerificador(TRUViTitulo& titulo) {
  fpModulo.CalculoPadrao();
  fpModulo.MultiplicadorInicial = 9;
  fpModulo.MultiplicadorFinal = 2;
  fpModulo.Documento = FormatarNossoNumero(titulo);
  fpModulo.Calcular();
  const int resto = fpModulo.ModuloFinal();
  return resto == 10 ? "1" : std::to_string(resto);
}

std::string TRUViBancoAilos::DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) {
  const TRUViCedente& c = Cedente();
  return DigitosQueCabem(ValorDosDigitos(c.Convenio), 6, "O convênio", fpNome) +
         DigitosQueCabem(ValorDosDigitos(c.Conta() + c.ContaDigito), 8, "A conta com dígito", fpNome) +
         DigitosQueCabem(ValorDosDigitos(titulo.NossoNumero()), 9, "O nosso número", fpNome) +
         rtl::Copy(rtl::PadRight(titulo.Carteira(), 2, '0'), 1, 2);
}

std::string TRUViBancoAilos::MontarCampoNossoNumero(TRUViTitulo& titulo) { return FormatarNossoNumero(titulo); }

std::string TRUViBancoAilos::MontarCampoCodigoCedente(TRUViTitulo&) { return CampoAgenciaConta(Cedente()); }

std::string TRUViBancoAilos::DefineCodigoProtestoNegativacao(TRUViTitulo& titulo) {
  switch (titulo.CodigoNegativacao) {
    case cnProtestarCorrido:
    case cnProtestarUteis: return "1";
    case cnNegativar: return "2";
    default: return "3";
  }
}

std::string TRUViBancoAilos::CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, int codMotivo) {
  if (LayoutRemessa() == c240) {
    switch (tipo) {
      case toRetornoInstrucaoRejeitada:
      case toRetornoRegistroConfirmado:
      case toRetornoRegistroRecusado: {
        std::string texto = TextoMotivo(kRejeicao240Ailos, codMotivo);
        if (texto.empty() && codMotivo >= 1 && codMotivo <= 95) texto = MotivoComCodigo(kMotivosRejeicaoFebraban, codMotivo);
        return OuPadrao(texto, "Ocorrencia(02,03,26)- retorno não mapeado");
      }
      case toRetornoDebitoTarifas:
        return OuPadrao(MotivoComCodigo(kMotivosTarifaFebraban, codMotivo), "Tarifas, retorno não mapeado");
      case toRetornoBaixado:
      case toRetornoLiquidado:
      case toRetornoLiquidadoAposBaixaOuNaoRegistro:
        return OuPadrao(MotivoComCodigo(kCanaisLiquidacaoFebraban, codMotivo), "Liquidado, retorno não mapeado");
      case toRetornoDevolvidoPeloCartorio: {
        std::string texto = TextoMotivo(kCartorio240Ailos, codMotivo);
        if (texto.empty() && ((codMotivo >= 1 && codMotivo <= 68) || codMotivo == 70))
          texto = rtl::IntToStrZero(codMotivo, 2) + "-Devolução cartorária";
        return OuPadrao(texto, "Devolvido Cartorio, retorno não mapeado");
      }
      default: return "";
    }
  }
  switch (tipo) {
    case toRetornoLiquidado:
    case toRetornoLiquidadoEmCartorio:
      return OuPadrao(TextoMotivo(kLiquidacao400Ailos, codMotivo), "Liquidado, retorno não mapeado");
    case toRetornoRegistroConfirmado:
      return OuPadrao(TextoMotivo(kConfirmacao400Ailos, codMotivo), "Confirmado, retorno não mapeado");
    case toRetornoBaixado: return OuPadrao(TextoMotivo(kBaixa400Ailos, codMotivo), "Baixado, Motivo não mapeado");
    case toRetornoComandoRecusado:
      return OuPadrao(TextoMotivo(kRecusa400Ailos, codMotivo), "Recusado, Motivo não mapeado");
    default: return "";
  }
}

}  // namespace boleto

// --- CNAB 240 and 400 -------------------------------------------------------------------

namespace boleto {

namespace {

constexpr auto kRegistrosAilos = Juntar(kRegistros240Convenio, std::to_array<TRegistroCnab>({
    {"Segmento S", 240, Marca240('3', 'S'), kSegmentoSFebraban240},
    {"Header", 400, Marca400('0'), kHeaderConvenio400},
    {"Detalhe", 400, Marca400('7'), kDetalhe7Convenio400},
    {"Multa", 400, Marca400('5'), kMulta5Convenio400},
    {"Trailer", 400, Marca400('9'), kTrailerConvenio400},
}));
const TRegistroCnab& kRegHeaderArquivo240Ailos = kRegistrosAilos[0];
const TRegistroCnab& kRegHeaderLote240Ailos = kRegistrosAilos[1];
const TRegistroCnab& kRegP240Ailos = kRegistrosAilos[2];
const TRegistroCnab& kRegQ240Ailos = kRegistrosAilos[3];
const TRegistroCnab& kRegR240Ailos = kRegistrosAilos[4];
const TRegistroCnab& kRegTrailerLote240Ailos = kRegistrosAilos[5];
const TRegistroCnab& kRegTrailerArquivo240Ailos = kRegistrosAilos[6];
const TRegistroCnab& kRegS240Ailos = kRegistrosAilos[7];
const TRegistroCnab& kRegHeader400Ailos = kRegistrosAilos[8];
const TRegistroCnab& kRegDetalhe400Ailos = kRegistrosAilos[9];
const TRegistroCnab& kRegMulta400Ailos = kRegistrosAilos[10];
const TRegistroCnab& kRegTrailer400Ailos = kRegistrosAilos[11];

constexpr TTabelaOcorrencias kMovimentos400Ailos{
    .Comum = kMovimentos400Convenio,
    .TipoNaoListado = toRemessaRegistrar,
    .CodigoNaoListado = "01",
};

std::string Movimento240Ailos(TRUViTipoOcorrencia tipo) {
  switch (tipo) {
    case toRemessaBaixar: return "02";
    case toRemessaConcederAbatimento: return "04";
    case toRemessaCancelarAbatimento: return "05";
    case toRemessaAlterarVencimento: return "06";
    case toRemessaConcederDesconto: return "07";
    case toRemessaCancelarDesconto: return "08";
    case toRemessaProtestar: return "09";
    case toRemessaCancelarInstrucaoProtestoBaixa: return "10";
    case toRemessaCancelarInstrucaoProtesto: return "11";
    case toRemessaAlterarNomeEnderecoSacado: return "31";
    case toRemessaNegativacaoSerasa: return "93";
    case toRemessaExcluirNegativacaoSerasa: return "94";
    default: return "01";
  }
}

constexpr TEspecieBanco kEspecies400Ailos[] = {{"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"RC", "05"},
                                               {"LC", "08"}, {"DS", "12"}, {"ND", "13"}};

std::string InscricaoAilos(const TRUViCedente& c) { return c.TipoInscricao == pJuridica ? "2" : "1"; }

std::string CaracteristicaAilos(TRUViCaracTitulo carac) {
  switch (carac) {
    case tcVinculada: return "2";
    case tcCaucionada: return "3";
    case tcDescontada: return "4";
    default: return "1";
  }
}

// The message of segment S: each line trimmed and followed by a blank, the whole trimmed.
std::string MensagemAilos(const rtl::TStringList& mensagem) {
  std::string m;
  for (int i = 0; i < mensagem.Count(); ++i) m += rtl::Trim(mensagem[i]) + " ";
  return rtl::Trim(m);
}

}  // namespace

std::span<const TRegistroCnab> TRUViBancoAilos::RegistrosCnab() const { return kRegistrosAilos; }

std::string TRUViBancoAilos::GerarRegistroHeader240(int numeroRemessa) {
  fCountRegR = 0;
  fCountRegS = 0;
  fValorTotalDocs = 0;
  fpQtdRegsLote = 0;
  const TRUViCedente& c = Cedente();
  const rtl::TDateTime agora = Agora();
  const std::string banco = rtl::IntToStrZero(fpNumero, 3);
  const std::string inscricao = InscricaoAilos(c);
  const std::string documento = Documento(c.CNPJCPF());
  const std::string agencia = rtl::OnlyNumber(c.Agencia());
  const std::string conta = rtl::OnlyNumber(c.Conta());
  const std::string data = DataCnab(agora, "ddmmyyyy");
  const std::string remessa = std::to_string(numeroRemessa);
  return MontarRegistro(kRegHeaderArquivo240Ailos,
                        {banco, "0000", "0", "", inscricao, documento, c.Convenio, agencia,
                         DigitoOuZero(c.AgenciaDigito), conta, DigitoOuZero(c.ContaDigito),
                         c.DigitoVerificadorAgenciaConta,
                         rtl::UpperCase(rtl::RemoveAccents(c.NomeCedente)), fpNome, "", "1", data,
                         rtl::FormatDateTime("hhnnss", agora), remessa, std::to_string(fpLayoutVersaoArquivo), "0", "",
                         "", ""}) +
         "\r\n" +
         MontarRegistro(kRegHeaderLote240Ailos,
                        {banco, "0001", "1", "R", "01", "", std::to_string(fpLayoutVersaoLote), "", inscricao,
                         documento, c.Convenio, agencia, DigitoOuZero(c.AgenciaDigito), conta,
                         DigitoOuZero(c.ContaDigito), c.DigitoVerificadorAgenciaConta, c.NomeCedente, "", "", remessa,
                         data, "0", ""});
}

std::string TRUViBancoAilos::GerarRegistroTransacao240(TRUViTitulo& titulo) {
  const TRUViCedente& c = Cedente();
  const TRUViSacado& s = titulo.Sacado;
  const std::string banco = rtl::IntToStrZero(fpNumero, 3);
  const std::string movimento = Movimento240Ailos(titulo.OcorrenciaOriginal.Tipo);
  const std::string nossoNumero = FormatarNossoNumero(titulo);
  const std::string emissao = EmissaoDistribuicao240(c.ResponEmissao, fpNome);

  std::string codigoJuros = titulo.CodigoMoraJuros == cjValorDia ? "1" : titulo.CodigoMoraJuros == cjTaxaMensal ? "2" : "3";
  std::string dataJuros = "0";
  if (titulo.ValorMoraJuros > 0 && titulo.DataMoraJuros > 0)
    dataJuros = DataCnab(titulo.DataMoraJuros, "ddmmyyyy");
  else
    codigoJuros = "3";
  const bool desconto = titulo.ValorDesconto > rtl::Currency(0);

  // Protest or negativation, and its days when its date comes after the due date.
  const std::string protesto = DefineCodigoProtestoNegativacao(titulo);
  std::string diasProtesto = "00";
  const bool negativar = protesto == "2";
  const rtl::TDateTime dataProtesto =
      protesto == "1" ? titulo.DataProtesto : negativar ? titulo.DataNegativacao : rtl::TDateTime(0);
  if (dataProtesto > 0 && titulo.Vencimento() < dataProtesto)
    diasProtesto = DiasQueCabem(negativar ? titulo.DiasDeNegativacao : titulo.DiasDeProtesto,
                                CampoDaColuna(kSegmentoPFebraban240, 222),
                                negativar ? "DiasDeNegativacao" : "DiasDeProtesto");

  fValorTotalDocs += titulo.ValorDocumento().ToDouble();
  if (fpQtdRegsLote == 0) fpQtdRegsLote = 3 * std::max(IndiceTitulo(titulo), 0);
  const auto inicio = [&](std::string_view segmento) {
    ++fpQtdRegsLote;
    return std::array<std::string, 7>{banco, "0001", "3", std::to_string(fpQtdRegsLote), std::string(segmento), "",
                                      movimento};
  };

  auto p = inicio("P");
  std::string registros = MontarRegistro(
      kRegP240Ailos,
      {p[0], p[1], p[2], p[3], p[4], p[5], p[6], c.Agencia(), DigitoOuZero(c.AgenciaDigito), c.Conta(),
       DigitoOuZero(c.ContaDigito), "", nossoNumero, CaracteristicaAilos(titulo.CaracTitulo), "1", "1", emissao,
       titulo.NumeroDocumento, DataCnab(titulo.Vencimento(), "ddmmyyyy"), Centavos(titulo.ValorDocumento()), "0", " ",
       titulo.EspecieDoc == "DM" ? "02" : "04", titulo.Aceite == atSim ? "A" : "N",
       DataCnab(titulo.DataDocumento, "ddmmyyyy"), codigoJuros, dataJuros,
       titulo.ValorMoraJuros > 0 ? Centavos(titulo.ValorMoraJuros) : "0",
       titulo.TipoDesconto == tdNaoConcederDesconto ? "0" : "1",
       desconto && titulo.DataDesconto > 0 ? DataCnab(titulo.DataDesconto, "ddmmyyyy") : "0",
       desconto ? Centavos(titulo.ValorDesconto) : "0", Centavos(titulo.ValorIOF), Centavos(titulo.ValorAbatimento),
       titulo.SeuNumero, protesto, diasProtesto, "2", "", "09", "0", ""});

  const std::string cep = ZerosEsquerda(rtl::OnlyNumber(s.CEP), 8);
  auto q = inicio("Q");
  registros += "\r\n" + MontarRegistro(kRegQ240Ailos,
                                       {q[0], q[1], q[2], q[3], q[4], q[5], q[6], s.Pessoa == pJuridica ? "2" : "1",
                                        Documento(s.CNPJCPF), s.NomeSacado,
                                        s.Logradouro + " " + s.Numero + " " + s.Complemento, s.Bairro,
                                        rtl::Copy(cep, 1, 5), rtl::Copy(cep, 6, 3), s.Cidade, s.UF, "0", "0", "", "0",
                                        "", ""});

  if (titulo.PercentualMulta > 0) {
    // A fixed fine is the amount itself; a percentage goes with two implied decimals.
    const bool fixa = titulo.MultaValorFixo;
    const std::string valorMulta =
        fixa ? Centavos(titulo.PercentualMulta) : std::to_string(rtl::Round(titulo.PercentualMulta * 100.0L));
    auto r = inicio("R");
    ++fCountRegR;
    registros += "\r\n" + MontarRegistro(kRegR240Ailos,
                                         {r[0], r[1], r[2], r[3], r[4], r[5], r[6], "0", "0", "0", "0", "0", "0",
                                          fixa ? "1" : "2", DataCnab(titulo.DataMoraJuros, "ddmmyyyy"), valorMulta, "",
                                          "", "", "", "0", "0", "0", " ", "0", "", "0", ""});
  }
  if (titulo.Mensagem.Count() > 0) {
    const std::string m = MensagemAilos(titulo.Mensagem);
    auto sg = inicio("S");
    ++fCountRegS;
    registros += "\r\n" + MontarRegistro(kRegS240Ailos, {sg[0], sg[1], sg[2], sg[3], sg[4], sg[5], sg[6], "3",
                                                         rtl::UTF8Copy(m, 1, 40), rtl::UTF8Copy(m, 41, 40),
                                                         rtl::UTF8Copy(m, 81, 40), rtl::UTF8Copy(m, 121, 40),
                                                         rtl::UTF8Copy(m, 161, 40), ""});
  }
  return registros;
}

std::string TRUViBancoAilos::GerarRegistroTrailler240(rtl::TStringList& remessa) {
  const int titulos = remessa.Count() - 1;
  const std::string banco = rtl::IntToStrZero(fpNumero, 3);
  const int registros = 2 * titulos + fCountRegR + fCountRegS;
  fpQtdRegsLote = 0;
  return MontarRegistro(kRegTrailerLote240Ailos,
                        {banco, "0001", "5", "", std::to_string(registros + 2), std::to_string(titulos),
                         Centavos(fValorTotalDocs), "0", "0", "0", "0", "0", "0", "", ""}) +
         "\r\n" +
         MontarRegistro(kRegTrailerArquivo240Ailos,
                        {banco, "9999", "9", "", "1", std::to_string(registros + 4), "0", ""});
}

void TRUViBancoAilos::GerarRegistroHeader400(int numeroRemessa, rtl::TStringList& remessa) {
  const TRUViCedente& c = Cedente();
  remessa.Add(rtl::UpperCase(MontarRegistro(
      kRegHeader400Ailos,
      {"0", "1", "REMESSA", "01", "COBRANCA", SemZerosEsquerda(rtl::OnlyNumber(c.Agencia())), c.AgenciaDigito,
       SemZerosEsquerda(rtl::OnlyNumber(c.Conta())), c.ContaDigito, "0", c.NomeCedente,
       rtl::IntToStrZero(fpNumero, 3) + fpNome, DataCnab(Agora(), "ddmmyy"), std::to_string(numeroRemessa), "",
       ZerosEsquerda(SemZerosEsquerda(rtl::OnlyNumber(c.Convenio)), 7), "", std::to_string(remessa.Count() + 1)})));
}

void TRUViBancoAilos::GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) {
  const TRUViCedente& c = Cedente();
  const TRUViSacado& s = titulo.Sacado;
  const std::string movimento = EscreverCodigo(kMovimentos400Ailos, titulo.OcorrenciaOriginal.Tipo);
  // A carteira that is not a number raises the conversion error.
  const int carteira = rtl::StrToInt(titulo.Carteira());
  if (titulo.Carteira().size() != 2)
    throw ERUViBoleto("A carteira \"" + titulo.Carteira() + "\" do título " + titulo.NumeroDocumento +
                      " não tem os 2 caracteres do campo \"" +
                      std::string(CampoDaColuna(kDetalheConvenio400Fim, 107).Nome) + "\" (posições 107-108)");
  std::string variacao = Brancos(5);
  if (carteira == 11 || carteira == 17) {
    if (titulo.CaracTitulo == tcVinculada) variacao = "02VIN";
    if (titulo.CaracTitulo == tcDescontada) variacao = "04DSC";
    if (titulo.CaracTitulo == tcVendor) variacao = "08VDR";
  }
  std::string instrucao = "00";
  std::string dias = Brancos(2);
  if ((movimento == "01" || movimento == "09") && titulo.DataProtesto > 0 && titulo.Vencimento() < titulo.DataProtesto) {
    instrucao = "06";
    dias = ZerosEsquerda(DiasQueCabem(DiasEntre(titulo.Vencimento(), titulo.DataProtesto),
                                      CampoDaColuna(kDetalheConvenio400Fim, 392), "DiasDeProtesto"),
                         2);
  } else if (movimento == "02") {
    instrucao = "44";
  }
  const std::string pessoa = s.Pessoa == pFisica ? "01" : s.Pessoa == pJuridica ? "02" : "00";
  const int sequencia = remessa.Count() + 1;
  const TEspecieBanco* e = ProcurarEspecie(kEspecies400Ailos, titulo.EspecieDoc);
  const std::string especie = e ? std::string(e->Codigo) : "00";
  remessa.Add(rtl::UpperCase(MontarRegistro(
      kRegDetalhe400Ailos,
      {"7", c.TipoInscricao == pFisica ? "01" : "02", Documento(c.CNPJCPF()),
       SemZerosEsquerda(rtl::OnlyNumber(c.Agencia())), c.AgenciaDigito, SemZerosEsquerda(rtl::OnlyNumber(c.Conta())),
       c.ContaDigito, ZerosEsquerda(rtl::OnlyNumber(c.Convenio), 7), titulo.SeuNumero, FormatarNossoNumero(titulo), "0",
       "0", "", "", "", SemZerosEsquerda(rtl::Trim(c.Modalidade)), "0", "0", variacao, titulo.Carteira(), movimento,
       titulo.NumeroDocumento, DataCnab(titulo.Vencimento(), "ddmmyy"), Centavos(titulo.ValorDocumento()), "085", "0",
       " ", especie, titulo.Aceite == atSim ? "A" : "N", DataCnab(titulo.DataDocumento, "ddmmyy"), instrucao, "0",
       Centavos(titulo.ValorMoraJuros), "0", Centavos(titulo.ValorDesconto), "0", Centavos(titulo.ValorAbatimento),
       pessoa, Documento(s.CNPJCPF), s.NomeSacado, "", rtl::Trim(s.Logradouro) + ", " + rtl::Trim(s.Numero),
       rtl::Trim(s.Bairro), BrancosEsquerda(rtl::OnlyNumber(s.CEP), 8), rtl::Trim(s.Cidade), s.UF,
       titulo.Mensagem.Count() > 0 ? titulo.Mensagem[0] : "", dias, "", std::to_string(sequencia)})));
  if (titulo.PercentualMulta > 0)
    remessa.Add(rtl::UpperCase(MontarRegistro(
        kRegMulta400Ailos, {"5", "99", "2", DataCnab(titulo.DataMoraJuros, "ddmmyy"),
                            std::to_string(rtl::Round(titulo.PercentualMulta * 100.0L)), "",
                            std::to_string(sequencia + 1)})));
}

void TRUViBancoAilos::GerarRegistroTrailler400(rtl::TStringList& remessa) {
  remessa.Add(MontarRegistro(kRegTrailer400Ailos, {"9", "", std::to_string(remessa.Count() + 1)}));
}

void TRUViBancoAilos::LerRetorno240(const TLinhasRetorno& retorno) {
  TRUViBoleto& boleto = Boleto();
  TRUViCedente& cedente = boleto.Cedente();
  const std::string_view header = retorno[0];
  if (Inteiro(header, 1, 3, -1) != fpNumero) RetornoDeOutroBanco();
  boleto.DataArquivo = Data(retorno, header, 144, 146, 148, 4);
  boleto.NumeroArquivo = static_cast<int>(Inteiro(header, 158, 163));
  const std::string documento = Documento(Texto(header, 19, 32));
  ValidarDadosRetorno("", "", false, documento);
  if (boleto.LeCedenteRetorno) {
    // The kind first: the document setter reads it to tell a CPF from a CNPJ.
    cedente.TipoInscricao = Inteiro(header, 18, 18) == 1 ? pFisica : pJuridica;
    cedente.NomeCedente = TextoTrim(header, 73, 102);
    DocumentoCedenteRetorno(documento);
    cedente.SetConta(rtl::OnlyNumber(Texto(header, 60, 70)));
    cedente.SetAgencia(rtl::OnlyNumber(Texto(header, 53, 57)));
    cedente.Convenio = rtl::OnlyNumber(TextoTrim(header, 33, 52));
  }
  LerDetalhes240(*this, retorno,
                 {.InicioNossoNumero = 38, .FimNossoNumero = 57, .OutrosSegmentosComoU = true,
                  .DocumentoDoNossoNumero = false});
}

void TRUViBancoAilos::LerRetorno400(const TLinhasRetorno& retorno) {
  static constexpr TLeituraRetorno400 kLeituraAilos{
      .InicioCodigoCedente = 41, .FimCodigoCedente = 46, .InicioNumeroArquivo = 41, .FimNumeroArquivo = 46,
      .TiposDetalhe = "7", .InicioSeuNumero = 39, .ColunaMotivo = 87, .LiquidacaoComZeros = true,
      .InicioNossoNumero = 64, .FimNossoNumero = 80, .InicioValorRecebido = 306, .TamanhoNossoNumero = 17,
      .CedenteSempre = true, .ConvenioDoCodigo = false,
  };
  LerRetorno400Convenio(*this, retorno, kLeituraAilos);
}

}  // namespace boleto
