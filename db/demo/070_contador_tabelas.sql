-- The accountant portal gets the company's accounting tag and every settled document not yet
-- delivered (the NFC-e once authorised, the service notes). The tax-transparency table holds
-- last year's rates of the NFC-e's NCM, so the IBPT's newer table makes the cycle refresh the
-- NCM list and the rates (of the company the cycle ends on, the Goiânia branch; the expired
-- rows go).
INSERT INTO tag_contador (codigo, descricao, empresa, sincronizado) VALUES
  (1, 'VENDAS BALCAO', 1, 'N');
INSERT INTO tabela_ibpt (empresa, ncm, ex, uf, vigenciainicio, vigenciafim, aliquota_nacional,
  ativo)
VALUES (1, '22021000', '0', 'SP', '2024-01-01', '2024-12-31', 13.45, 'S');
